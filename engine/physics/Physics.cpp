/*
 * Forwards each static physics call to whichever world PhysicsWorld::Current() returns at that
 * moment, so no world and no result is kept here between calls. The query wrappers reorder
 * arguments and choose how a hit comes back: a null pointer when the caller wants only yes or no,
 * a pointer for one hit, a span for many. Batched raycasts do more: ScheduleBatch checks the
 * counts, prepares the world, schedules one job and hands its handle to the world, in that order.
 * Separately, the physics component classes are entered in a type registry.
 */
#include "engine/physics/Physics.h"

#include <array>
#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Exceptions.h"
#include "engine/jobs/Jobs.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine {

namespace {
// Looked up afresh for each call, so the wrappers follow a change of the current world; a
// reference kept in a static would not.
PhysicsWorld& CurrentWorld()
{
    return PhysicsWorld::Current();
}
} // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction queryTriggerInteraction)
{
    // With a null hit pointer the world does the same cast but skips filling in a RaycastHit.
    return CurrentWorld().Raycast(origin, direction, maxDistance, layerMask, queryTriggerInteraction,
                                  nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction queryTriggerInteraction)
{
    // The world resets `hit` before it casts, so after a miss it holds default values and not
    // those of an earlier query.
    return CurrentWorld().Raycast(origin, direction, maxDistance, layerMask, queryTriggerInteraction, &hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction queryTriggerInteraction)
{
    return CurrentWorld().Raycast(ray.origin, ray.direction, maxDistance, layerMask, queryTriggerInteraction,
                                  &hit);
}

int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                        float maxDistance, int layerMask, QueryTriggerInteraction queryTriggerInteraction)
{
    // The count is capped by the size of `results`: an empty span gives 0 even when the ray hits
    // something.
    return CurrentWorld().RaycastAll(origin, direction, maxDistance, layerMask, queryTriggerInteraction,
                                     results);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask,
                       QueryTriggerInteraction queryTriggerInteraction)
{
    // The delta serves as both direction and length, since the world normalizes directions itself.
    // From (0,0,0) to (0,3,4) the ray is 5 long and stops at `end`. When both points are equal the
    // direction has no length, and the cast answers false.
    Vector3 delta = end - start;
    return CurrentWorld().Raycast(start, delta, delta.magnitude(), layerMask, queryTriggerInteraction,
                                  nullptr);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction queryTriggerInteraction)
{
    // The hit's distance comes back in world units from `start`, not as a fraction: halfway along
    // a line of length 5 it is 2.5.
    Vector3 delta = end - start;
    return CurrentWorld().Raycast(start, delta, delta.magnitude(), layerMask, queryTriggerInteraction, &hit);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction queryTriggerInteraction)
{
    return CurrentWorld().SphereCast(origin, radius, direction, maxDistance, layerMask,
                                     queryTriggerInteraction, &hit);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction queryTriggerInteraction)
{
    return CurrentWorld().SphereCast(ray.origin, radius, ray.direction, maxDistance, layerMask,
                                     queryTriggerInteraction, &hit);
}

int Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                           std::span<RaycastHit> results, float maxDistance, int layerMask,
                           QueryTriggerInteraction queryTriggerInteraction)
{
    return CurrentWorld().SphereCastAll(origin, radius, direction, maxDistance, layerMask,
                                        queryTriggerInteraction, results);
}

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      RaycastHit& hit, const Quaternion& orientation, float maxDistance, int layerMask,
                      QueryTriggerInteraction queryTriggerInteraction)
{
    // The orientation moves ahead of the direction here. Centre, half extents and direction are
    // all Vector3, so the compiler accepts a swap among them without a word.
    return CurrentWorld().BoxCast(center, halfExtents, orientation, direction, maxDistance, layerMask,
                                  queryTriggerInteraction, &hit);
}

int Physics::BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                        std::span<RaycastHit> results, const Quaternion& orientation, float maxDistance,
                        int layerMask, QueryTriggerInteraction queryTriggerInteraction)
{
    return CurrentWorld().BoxCastAll(center, halfExtents, orientation, direction, maxDistance, layerMask,
                                     queryTriggerInteraction, results);
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                          QueryTriggerInteraction queryTriggerInteraction)
{
    return CurrentWorld().CapsuleCast(point1, point2, radius, direction, maxDistance, layerMask,
                                      queryTriggerInteraction, &hit);
}

int Physics::OverlapSphere(const Vector3& position, float radius, std::span<Collider*> results, int layerMask,
                           QueryTriggerInteraction queryTriggerInteraction)
{
    return CurrentWorld().OverlapSphere(position, radius, layerMask, queryTriggerInteraction, results);
}

int Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                        const Quaternion& orientation, int layerMask,
                        QueryTriggerInteraction queryTriggerInteraction)
{
    return CurrentWorld().OverlapBox(center, halfExtents, orientation, layerMask, queryTriggerInteraction,
                                     results);
}

int Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                            std::span<Collider*> results, int layerMask,
                            QueryTriggerInteraction queryTriggerInteraction)
{
    return CurrentWorld().OverlapCapsule(point0, point1, radius, layerMask, queryTriggerInteraction, results);
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask,
                          QueryTriggerInteraction queryTriggerInteraction)
{
    // One slot is enough because only "more than zero" matters, but it can't be none: the count is
    // capped by the buffer, so an empty span would always give false. The world still gathers
    // every touching collider before it copies one out.
    std::array<Collider*, 1> first{};
    return CurrentWorld().OverlapSphere(position, radius, layerMask, queryTriggerInteraction, first) > 0;
}

void Physics::IgnoreCollision(Collider& collider1, Collider& collider2, bool ignore)
{
    CurrentWorld().IgnoreCollision(collider1, collider2, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& collider1, const Collider& collider2)
{
    return CurrentWorld().GetIgnoreCollision(collider1, collider2);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    CurrentWorld().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2)
{
    return CurrentWorld().GetIgnoreLayerCollision(layer1, layer2);
}

Vector3 Physics::gravity()
{
    return CurrentWorld().gravity();
}

void Physics::SetGravity(const Vector3& gravity)
{
    CurrentWorld().SetGravity(gravity);
}

bool Physics::queriesHitTriggers()
{
    return CurrentWorld().queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit)
{
    CurrentWorld().SetQueriesHitTriggers(hit);
}

void Physics::SyncTransforms()
{
    CurrentWorld().SyncTransforms();
}

namespace {
// Casts a whole batch on one worker. The world keeps the job's handle and completes it before the
// main thread reads or changes anything the job reads.
struct RaycastBatchJob
{
    // The job writes into the caller's results, at the same index as the command.
    NativeArray<RaycastCommand> commands;
    NativeArray<RaycastHit> results;
    // May be less than the length of either array; entries from this index on are neither read nor
    // written.
    int count = 0;
    // Not owned. Execute dereferences it without a check, so it must be set before scheduling and
    // the world must outlive the job.
    detail::PhysicsWorldImpl* world = nullptr;

    void Execute()
    {
        const detail::WorldQueries& queries = world->batchQueries();
        for (int i = 0; i < count; ++i) {
            const RaycastCommand& command = commands[i];
            // Built per command, as each has its own mask and trigger mode. UseGlobal is resolved
            // here, while the job runs; this matches the setting at scheduling time because
            // changing a setting first completes the batch.
            detail::QueryFilter filter =
                world->MakeFilter(command.layerMask, command.queryTriggerInteraction);
            // Makes the filter use the layers copied by PrepareBatch instead of asking the game
            // objects, which belong to the main thread.
            filter.batchLayers = true;
            RaycastHit& result = results[i];
            // Reset before the cast, so a miss leaves a null collider even when the array is
            // reused from an earlier batch.
            result = RaycastHit{};
            detail::QueryHit hit;
            if (queries.Raycast(command.from, command.direction, command.distance, filter, hit))
                detail::WorldQueries::FillHit(hit, result);
        }
    }
};
} // namespace

JobHandle RaycastCommand::ScheduleBatch(NativeArray<RaycastCommand> commands, NativeArray<RaycastHit> results,
                                        int minCommandsPerJob, JobHandle dependsOn)
{
    // The full length passes the count check below, so only a too short `results` can make this
    // overload throw.
    return ScheduleBatch(commands, results, commands.Length(), minCommandsPerJob, dependsOn);
}

// Both checks run before the world is touched, so a throw leaves it unchanged and schedules
// nothing. A count of 0 passes and yields a job with an empty loop. The batch is always a single
// job, so `minCommandsPerJob` has no influence.
JobHandle RaycastCommand::ScheduleBatch(NativeArray<RaycastCommand> commands, NativeArray<RaycastHit> results,
                                        int commandCount, int minCommandsPerJob, JobHandle dependsOn)
{
    (void)minCommandsPerJob;
    // Asking for 3 commands of an array of 2 throws here.
    if (commandCount < 0 || commandCount > commands.Length())
        throw ArgumentOutOfRangeException("RaycastCommand.ScheduleBatch: " + std::to_string(commandCount) +
                                          " commands asked of " + std::to_string(commands.Length()));
    // Compared with the count and not with `commands`: 3 commands out of an array of 8 need room
    // for just 3 results.
    if (results.Length() < commandCount)
        throw ArgumentException("RaycastCommand.ScheduleBatch: results holds " +
                                std::to_string(results.Length()) + " hits for " +
                                std::to_string(commandCount) + " commands");
    detail::PhysicsWorldImpl& world = *PhysicsWorld::Current().m_impl;
    // Has to come before Schedule, because a worker may start the job at once: it finishes the
    // previous batch, pushes moved transforms into the world and copies the layers the job will
    // filter by.
    world.PrepareBatch();
    JobHandle handle = Schedule(RaycastBatchJob{commands, results, commandCount, &world}, dependsOn);
    // Only possible once the handle exists. From here on the world can wait for the job before it
    // changes what the job reads.
    world.TrackBatch(handle);
    return handle;
}

// A component class left out of this list is not made known to the registry by this function, so a
// new physics component needs its own line.
void RegisterPhysicsTypes(TypeRegistry& registry)
{
    registry.RegisterComponent<BoxCollider>();
    registry.RegisterComponent<SphereCollider>();
    registry.RegisterComponent<CapsuleCollider>();
    registry.RegisterComponent<MeshCollider>();
    registry.RegisterComponent<CharacterController>();
    registry.RegisterComponent<Rigidbody>();
    registry.RegisterComponent<FixedJoint>();
    registry.RegisterComponent<HingeJoint>();
    registry.RegisterComponent<CharacterJoint>();
}

} // namespace engine
