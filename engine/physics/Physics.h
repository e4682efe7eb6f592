#pragma once

#include <limits>
#include <span>

#include "engine/jobs/JobHandle.h"
#include "engine/jobs/NativeArray.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class TypeRegistry;

// The physics queries and settings of the current Runtime's physics world.
//
// Queries see every collider in the physics world whose layer is in `layerMask`; trigger colliders as
// `queryTriggerInteraction` says (UseGlobal: queriesHitTriggers()). Transforms moved by scripts reach the
// physics world before every query. Single-hit casts report the nearest collider and ignore colliders
// they start inside; all-hits casts report one hit per collider, nearest first, and report colliders the
// shape starts inside at distance 0, at the cast origin, with the normal opposite to the direction.
// All-hits casts and overlaps write into the caller's buffer and answer the count; what does not fit is
// dropped (all-hits casts keep the nearest, overlaps the first created). Overlaps come in collider
// creation order and report what the shape touches. The answers are Bullet's for the same shapes:
// Bullet's ray test is approximate, so a ray that grazes a convex shape may hit it though it passes
// outside (mostly by under a centimetre, by a few at most), and sweeps and overlaps see boxes with
// their edges and corners rounded by the collision margin (at most 4 cm). Main thread only.
class Physics
{
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static int
    RaycastAll(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
               float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
               QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

    static bool
    Linecast(const Vector3& start, const Vector3& end, int layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static bool
    Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

    static bool
    SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
               float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
               QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static bool
    SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = Infinity,
               int layerMask = DefaultRaycastLayers,
               QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static int
    SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                  std::span<RaycastHit> results, float maxDistance = Infinity,
                  int layerMask = DefaultRaycastLayers,
                  QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

    // `halfExtents` are half the box's edge lengths.
    static bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                        RaycastHit& hit, const Quaternion& orientation = Quaternion::identity(),
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static int
    BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
               std::span<RaycastHit> results, const Quaternion& orientation = Quaternion::identity(),
               float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
               QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

    // A capsule between the centres of its end caps, `point1` and `point2`.
    static bool
    CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                RaycastHit& hit, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

    static int
    OverlapSphere(const Vector3& position, float radius, std::span<Collider*> results,
                  int layerMask = AllLayers,
                  QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static int
    OverlapBox(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
               const Quaternion& orientation = Quaternion::identity(), int layerMask = AllLayers,
               QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static int
    OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius, std::span<Collider*> results,
                   int layerMask = AllLayers,
                   QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static bool
    CheckSphere(const Vector3& position, float radius, int layerMask = DefaultRaycastLayers,
                QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

    // Contacts between the two colliders (and the character controller's moves) are ignored or not.
    // The setting lasts while both colliders live, whether or not they are active.
    static void IgnoreCollision(Collider& collider1, Collider& collider2, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& collider1, const Collider& collider2);
    // The layer collision matrix (default: every layer collides with every layer). Throws
    // ArgumentOutOfRangeException for a layer outside 0..31.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);
    // Whether queries report trigger colliders when they ask UseGlobal (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // Pushes transforms moved by scripts into the physics world now (queries and steps do it anyway).
    static void SyncTransforms();
};

// One single-hit raycast of a batch.
struct RaycastCommand
{
    Vector3 from;
    Vector3 direction;
    float distance = Physics::Infinity;
    int layerMask = Physics::DefaultRaycastLayers;
    QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal;

    RaycastCommand() = default;
    RaycastCommand(const Vector3& fromValue, const Vector3& directionValue,
                   float distanceValue = Physics::Infinity,
                   int layerMaskValue = Physics::DefaultRaycastLayers)
        : from(fromValue), direction(directionValue), distance(distanceValue), layerMask(layerMaskValue)
    {
    }

    // Schedules one job that casts every command once `dependsOn` has completed; results[i] gets the
    // nearest hit of commands[i] (a null collider when it hit nothing), as Physics::Raycast would.
    // The casts see the physics world as it is when this is called: transforms and layers are taken
    // now, and later changes (also those made by the jobs in `dependsOn`) are not seen. Until the
    // returned handle completes, every physics query, step, setting and component change on the main
    // thread first completes it. Keep both arrays alive until then. Throws ArgumentException when
    // `results` is shorter than `commands`.
    static JobHandle ScheduleBatch(NativeArray<RaycastCommand> commands, NativeArray<RaycastHit> results,
                                   int minCommandsPerJob, JobHandle dependsOn = {});
    // The same for the first `commandCount` commands only (a batch filled up to a count, in arrays
    // sized for the most it may hold); the other commands and results are not touched. Throws
    // ArgumentOutOfRangeException when the count is negative or beyond the commands, ArgumentException
    // when `results` is shorter than the count.
    static JobHandle ScheduleBatch(NativeArray<RaycastCommand> commands, NativeArray<RaycastHit> results,
                                   int commandCount, int minCommandsPerJob, JobHandle dependsOn);
};

// Registers the physics component types under their class names (idempotent).
void RegisterPhysicsTypes(TypeRegistry& registry);

} // namespace engine
