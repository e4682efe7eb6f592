/*
 * Forwards physics calls to a detail::PhysicsWorldImpl, turning engine vectors, rotations and
 * shapes into Bullet ones on the way. A query builds a temporary shape if it needs one, calls
 * PrepareQuery, passes a filter made from the layer mask and trigger choice, then copies what was
 * found into the caller's hit or span. Queries with several results collect them in buffers owned
 * by the implementation, so these are copied out before another query can reuse them. Current
 * finds the world through a file-level cache of the last runtime asked.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ColliderShapes.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace {

// Throws for a layer outside the filter's range, so that a bad index never reaches the collision
// matrix.
void CheckLayer(int layer)
{
    if (layer < 0 || layer >= detail::CollisionFilter::LAYER_COUNT)
        throw ArgumentOutOfRangeException("Physics layer must be in 0..31, got " + std::to_string(layer));
}

// Makes a radius usable for a Bullet shape: the sign is dropped, so -0.5 gives 0.5, and anything
// smaller than MIN_SHAPE_SIZE, zero included, is raised to it.
float ProbeRadius(float radius)
{
    return std::max(std::fabs(radius), detail::MIN_SHAPE_SIZE);
}

// A capsule between two cap centres, as Bullet's capsule along Y: its pose.
btTransform CapsulePose(const Vector3& point1, const Vector3& point2)
{
    // Below this length the axis has no dependable direction and dividing by it could divide by
    // zero, so coincident points get the identity rotation.
    constexpr float MIN_AXIS = 1e-6f;
    Vector3 axis = point2 - point1;
    float length = axis.magnitude();
    Quaternion rotation =
        length > MIN_AXIS ? Quaternion::FromToRotation(Vector3::up(), axis / length) : Quaternion::identity();
    // Bullet centres a capsule on its origin, hence the midpoint. Points (0, 0, 0) and (0, 2, 0)
    // give an unrotated pose at (0, 1, 0).
    return btTransform(detail::ToBt(rotation), detail::ToBt((point1 + point2) * 0.5f));
}

btBoxShape QueryBox(const Vector3& halfExtents)
{
    btBoxShape box(detail::QueryBoxHalf(halfExtents));
    // Bullet counts a box's collision margin as part of its extents, so the margin is fitted to
    // this box before a query uses it.
    detail::FitBoxMargin(box);
    return box;
}

// Builds a Bullet pose from engine values. Sphere queries leave the rotation out, as turning a
// sphere changes nothing.
btTransform At(const Vector3& position, const Quaternion& rotation = Quaternion::identity())
{
    return btTransform(detail::ToBt(rotation), detail::ToBt(position));
}

// A single-hit answer: fills the hit (when asked) from the query's nearest hit.
bool Answer(bool found, const detail::QueryHit& nearest, RaycastHit* hit)
{
    // A miss writes nothing here; the callers have already reset the hit, so its collider stays
    // null.
    if (found && hit != nullptr) detail::WorldQueries::FillHit(nearest, *hit);
    return found;
}

// The world of the runtime asked last: every query goes through Current, and the runtime looks its
// subsystems up by type. Main thread only; a world leaving clears it.
struct CurrentWorld
{
    // The key of the cache: a different current runtime no longer matches and forces a new lookup.
    // Neither pointer owns its target.
    const Runtime* runtime = nullptr;
    PhysicsWorld* world = nullptr;
};
CurrentWorld s_current;

} // namespace

// Constructor and destructor are defined here because the header only forward-declares
// PhysicsWorldImpl, and unique_ptr needs the complete type to delete it.
PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<detail::PhysicsWorldImpl>()) {}

PhysicsWorld::~PhysicsWorld()
{
    // Without this, a later runtime created at the same address would match the cached key and be
    // handed the destroyed world. The check leaves the cache alone when it holds another world.
    if (s_current.world == this) s_current = CurrentWorld{};
}

PhysicsWorld& PhysicsWorld::Current()
{
    Runtime& runtime = Runtime::Current();
    // The type lookup is skipped while the same runtime stays current. A null world covers the
    // first call and the time after a cached world was destroyed.
    if (s_current.runtime != &runtime || s_current.world == nullptr)
        s_current = CurrentWorld{&runtime, &runtime.Get<PhysicsWorld>()};
    // Runs on cached lookups too, so a caller gets the world only after CompleteBatch. A reference
    // kept from an earlier call does not repeat this.
    s_current.world->m_impl->CompleteBatch();
    return *s_current.world;
}

void PhysicsWorld::OnPhysicsStep(float fixedDeltaTime)
{
    m_impl->Step(fixedDeltaTime);
}

void PhysicsWorld::OnShutdown()
{
    m_impl->Shutdown();
}

Vector3 PhysicsWorld::gravity() const
{
    return detail::FromBt(m_impl->gravity());
}

void PhysicsWorld::SetGravity(const Vector3& gravity)
{
    m_impl->SetGravity(detail::ToBt(gravity));
}

bool PhysicsWorld::queriesHitTriggers() const
{
    return m_impl->queriesHitTriggers();
}

void PhysicsWorld::SetQueriesHitTriggers(bool hit)
{
    m_impl->SetQueriesHitTriggers(hit);
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    // Both layers are checked before the write, so a bad second layer throws with the matrix
    // unchanged.
    CheckLayer(layer1);
    CheckLayer(layer2);
    // The matrix stores which layers collide, the opposite of the public ignore flag, hence the
    // negation here and in GetIgnoreLayerCollision.
    m_impl->SetLayersCollide(layer1, layer2, !ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const
{
    CheckLayer(layer1);
    CheckLayer(layer2);
    return !m_impl->filter().LayersCollide(layer1, layer2);
}

void PhysicsWorld::IgnoreCollision(Collider& collider1, Collider& collider2, bool ignore)
{
    m_impl->SetIgnored(collider1, collider2, ignore);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& collider1, const Collider& collider2) const
{
    // The filter looks an ignored pair up by instance IDs, not by collider pointers.
    return m_impl->filter().Ignored(collider1.GetInstanceID(), collider2.GetInstanceID());
}

void PhysicsWorld::SyncTransforms()
{
    m_impl->SyncTransforms();
}

int PhysicsWorld::colliderCount() const
{
    return m_impl->colliderCount();
}

int PhysicsWorld::rigidbodyCount() const
{
    return m_impl->rigidbodyCount();
}

int PhysicsWorld::simulatedBodyCount() const
{
    return m_impl->simulatedBodyCount();
}

int PhysicsWorld::jointCount() const
{
    return m_impl->jointCount();
}

// ---- queries -----------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit)
{
    // Clearing first means a miss leaves a null collider instead of data from the caller's
    // previous query.
    if (hit != nullptr) *hit = RaycastHit{};
    detail::QueryHit nearest;
    bool found = m_impl->PrepareQuery().Raycast(origin, direction, maxDistance,
                                                m_impl->MakeFilter(layerMask, triggers), nearest);
    return Answer(found, nearest, hit);
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                             int layerMask, QueryTriggerInteraction triggers, std::span<RaycastHit> results)
{
    // Hits gather in the shared buffer first; the caller's span is written only by FillAll, whose
    // result is returned as the count.
    m_impl->PrepareQuery().RaycastAll(origin, direction, maxDistance, m_impl->MakeFilter(layerMask, triggers),
                                      m_impl->buffers());
    return detail::WorldQueries::FillAll(m_impl->buffers().hits, results);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                              RaycastHit* hit)
{
    if (hit != nullptr) *hit = RaycastHit{};
    // The shape lives on the stack for this one query and is never added to the world.
    btSphereShape sphere(ProbeRadius(radius));
    detail::QueryHit nearest;
    bool found =
        m_impl->PrepareQuery().ShapeCast(sphere, At(origin), direction, maxDistance,
                                         m_impl->MakeFilter(layerMask, triggers), m_impl->buffers(), nearest);
    return Answer(found, nearest, hit);
}

int PhysicsWorld::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                                std::span<RaycastHit> results)
{
    btSphereShape sphere(ProbeRadius(radius));
    m_impl->PrepareQuery().ShapeCastAll(sphere, At(origin), direction, maxDistance,
                                        m_impl->MakeFilter(layerMask, triggers), m_impl->buffers());
    return detail::WorldQueries::FillAll(m_impl->buffers().hits, results);
}

bool PhysicsWorld::BoxCast(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                           const Vector3& direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit)
{
    if (hit != nullptr) *hit = RaycastHit{};
    btBoxShape box = QueryBox(halfExtents);
    detail::QueryHit nearest;
    bool found =
        m_impl->PrepareQuery().ShapeCast(box, At(center, orientation), direction, maxDistance,
                                         m_impl->MakeFilter(layerMask, triggers), m_impl->buffers(), nearest);
    return Answer(found, nearest, hit);
}

int PhysicsWorld::BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                             const Vector3& direction, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers, std::span<RaycastHit> results)
{
    btBoxShape box = QueryBox(halfExtents);
    m_impl->PrepareQuery().ShapeCastAll(box, At(center, orientation), direction, maxDistance,
                                        m_impl->MakeFilter(layerMask, triggers), m_impl->buffers());
    return detail::WorldQueries::FillAll(m_impl->buffers().hits, results);
}

bool PhysicsWorld::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                               const Vector3& direction, float maxDistance, int layerMask,
                               QueryTriggerInteraction triggers, RaycastHit* hit)
{
    if (hit != nullptr) *hit = RaycastHit{};
    // Bullet's capsule height is the distance between the cap centres, without the caps. Centres 2
    // apart with radius 0.5 pass a height of 2 for a capsule 3 long in all.
    btCapsuleShape capsule(ProbeRadius(radius), (point2 - point1).magnitude());
    detail::QueryHit nearest;
    bool found =
        m_impl->PrepareQuery().ShapeCast(capsule, CapsulePose(point1, point2), direction, maxDistance,
                                         m_impl->MakeFilter(layerMask, triggers), m_impl->buffers(), nearest);
    return Answer(found, nearest, hit);
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                QueryTriggerInteraction triggers, std::span<Collider*> results)
{
    btSphereShape sphere(ProbeRadius(radius));
    // A reference to the shared list, not a copy: Overlap fills it and CopyOverlaps reads it at
    // once, before another overlap query can replace its contents.
    std::vector<detail::ColliderRecord*>& overlaps = m_impl->buffers().overlaps;
    m_impl->PrepareQuery().Overlap(sphere, At(center), m_impl->MakeFilter(layerMask, triggers), overlaps);
    return detail::WorldQueries::CopyOverlaps(overlaps, results);
}

int PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                             int layerMask, QueryTriggerInteraction triggers, std::span<Collider*> results)
{
    btBoxShape box = QueryBox(halfExtents);
    std::vector<detail::ColliderRecord*>& overlaps = m_impl->buffers().overlaps;
    m_impl->PrepareQuery().Overlap(box, At(center, orientation), m_impl->MakeFilter(layerMask, triggers),
                                   overlaps);
    return detail::WorldQueries::CopyOverlaps(overlaps, results);
}

int PhysicsWorld::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius, int layerMask,
                                 QueryTriggerInteraction triggers, std::span<Collider*> results)
{
    // Takes its height from the same two points that CapsulePose turns into a centre and rotation;
    // the two must agree for the caps to land on the given points.
    btCapsuleShape capsule(ProbeRadius(radius), (point1 - point0).magnitude());
    std::vector<detail::ColliderRecord*>& overlaps = m_impl->buffers().overlaps;
    m_impl->PrepareQuery().Overlap(capsule, CapsulePose(point0, point1),
                                   m_impl->MakeFilter(layerMask, triggers), overlaps);
    return detail::WorldQueries::CopyOverlaps(overlaps, results);
}

} // namespace engine
