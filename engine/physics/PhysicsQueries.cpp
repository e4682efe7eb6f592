/*
 * Answers ray, sweep and overlap queries by running them through a Bullet collision world and
 * turning its callbacks into engine hits. The PhysicsWorld entry points build a shape and a filter
 * and call CastRay, CastShape or Overlap, which leave their findings in the shared vectors `hits`
 * and `overlaps`; FillHit, FillAll or CopyOverlaps then copy them to the caller. Those vectors,
 * the probe object and the stamp counter are reused by each query, so results must be read before
 * the next one starts and two such queries can't run at once. CastBatchRay avoids all of them so
 * that it can work inside a job.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace detail {

namespace {

// Queries longer than this are cut (an infinite ray has to end somewhere for Bullet).
constexpr float MAX_QUERY_DISTANCE = 100000.0f;

// A first, coarse filter that spares Bullet the exact test. Objects without an owner are never
// reported. A yes is not final: the collectors call Accept again for the collider actually hit,
// because one body can hold colliders with different layers and trigger flags.
bool AcceptProxy(const PhysicsWorldImpl& impl, const btBroadphaseProxy* proxy, const QueryFilter& filter)
{
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* owner = object != nullptr ? static_cast<const PhysicsOwner*>(object->getUserPointer()) : nullptr;
    if (owner == nullptr) return false;
    // The kind tag is what makes the downcast to ColliderRecord valid, so it has to be checked
    // first.
    if (owner->kind == OwnerKind::Collider)
        return impl.Accept(*static_cast<const ColliderRecord*>(owner), filter);
    return true; // a body: its colliders are checked one by one
}

// For a compound shape Bullet passes the child's index in m_triangleIndex. Without shape info, as
// for a hit on a plain shape, -1 stands for "no child".
int ChildIndexOf(const btCollisionWorld::LocalShapeInfo* info)
{
    return info != nullptr ? info->m_triangleIndex : -1;
}

// Keeps one hit per collider (the nearest; a start-inside hit wins).
void AddHit(std::vector<QueryHit>& hits, std::uint32_t stamp, ColliderRecord& record, const QueryHit& hit)
{
    // An equal stamp means this query has already stored the record, so queryIndex points into the
    // current `hits`. With another stamp the index is left over from an older query and must not
    // be used.
    if (record.queryStamp == stamp) {
        QueryHit& existing = hits[static_cast<std::size_t>(record.queryIndex)];
        if (existing.startInside) return;
        // Hits at 0.6 and then 0.3 leave 0.3; an equal fraction keeps the first.
        if (hit.startInside || hit.fraction < existing.fraction) existing = hit;
        return;
    }
    record.queryStamp = stamp;
    // Taken before the push, when the size is still the index the new hit will get.
    record.queryIndex = static_cast<int>(hits.size());
    hits.push_back(hit);
}

// Receives Bullet's ray hits in one of two modes. With `all` set, each accepted hit goes through
// AddHit into the shared vector; otherwise only the nearest stays, in `best`, and nothing shared
// is written, which CastBatchRay relies on.
struct RayCollector final : btCollisionWorld::RayResultCallback
{
    RayCollector(PhysicsWorldImpl& implValue, const QueryFilter& filterValue, bool allValue,
                 std::uint32_t stampValue, const btVector3& fromValue, const btVector3& toValue)
        : impl(implValue), filter(filterValue), all(allValue), stamp(stampValue), from(fromValue), to(toValue)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return AcceptProxy(impl, proxy, filter); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        ColliderRecord* record =
            PhysicsWorldImpl::Resolve(result.m_collisionObject, ChildIndexOf(result.m_localShapeInfo));
        // Returning the fraction unchanged keeps a rejected hit from shortening the ray, so
        // colliders behind it are still found.
        if (record == nullptr || !impl.Accept(*record, filter)) return m_closestHitFraction;
        // Bullet may give the normal in the object's own space; the object's rotation then turns
        // it into world space.
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_collisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal;
        QueryHit hit;
        hit.record = record;
        hit.fraction = result.m_hitFraction;
        // A ray result carries no point, so it is interpolated: fraction 0.25 of a ray from x = 0
        // to x = 100 gives x = 25.
        hit.point = FromBt(from.lerp(to, result.m_hitFraction));
        hit.normal = FromBt(normal.normalized());
        if (all) {
            AddHit(impl.hits, stamp, *record, hit);
            // Not lowered in this mode, so Bullet goes on reporting up to the end of the ray.
            return m_closestHitFraction;
        }
        // Lowering the closest fraction lets Bullet skip whatever lies farther away. On a tie the
        // first hit reported stays.
        if (result.m_hitFraction < m_closestHitFraction) {
            best = hit;
            found = true;
            m_closestHitFraction = result.m_hitFraction;
            m_collisionObject = result.m_collisionObject;
        }
        return m_closestHitFraction;
    }

    PhysicsWorldImpl& impl;
    // Held by reference, so the filter must outlive the collector; the callers keep both on the
    // stack for one test.
    const QueryFilter& filter;
    bool all;
    // Read only when `all` is set; a nearest-hit cast can pass any value.
    std::uint32_t stamp;
    btVector3 from;
    btVector3 to;
    QueryHit best;
    bool found = false;
};

// Stores the nearest hit of each collider even when the caller wants just one, because the choice
// must leave out colliders the shape started inside. CastShape makes that choice after the sweep.
struct SweepCollector final : btCollisionWorld::ConvexResultCallback
{
    SweepCollector(PhysicsWorldImpl& implValue, const QueryFilter& filterValue, std::uint32_t stampValue)
        : impl(implValue), filter(filterValue), stamp(stampValue)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return AcceptProxy(impl, proxy, filter); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        ColliderRecord* record =
            PhysicsWorldImpl::Resolve(result.m_hitCollisionObject, ChildIndexOf(result.m_localShapeInfo));
        if (record == nullptr || !impl.Accept(*record, filter)) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal;
        QueryHit hit;
        hit.record = record;
        hit.fraction = result.m_hitFraction;
        // Despite the member's name, Bullet gives this point in world space, so unlike the normal
        // it needs no transform.
        hit.point = FromBt(result.m_hitPointLocal);
        hit.normal = FromBt(normal.normalized());
        AddHit(impl.hits, stamp, *record, hit);
        // Never lowered, so a near collider doesn't hide the ones behind it.
        return m_closestHitFraction;
    }

    PhysicsWorldImpl& impl;
    const QueryFilter& filter;
    std::uint32_t stamp;
};

// Gathers each collider the probe touches once, however many contact points Bullet reports for the
// pair.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback
{
    OverlapCollector(PhysicsWorldImpl& implValue, const QueryFilter& filterValue, std::uint32_t stampValue,
                     const btCollisionObject& probeValue)
        : impl(implValue), filter(filterValue), stamp(stampValue), probe(probeValue)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        // With `firstOnly`, one find is enough: the remaining objects are turned away before their
        // exact test.
        return !(firstOnly && found) && AcceptProxy(impl, proxy, filter);
    }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* wrapper0, int, int,
                             const btCollisionObjectWrapper* wrapper1, int, int) override
    {
        // The probe can arrive as either of the two objects, so the collider is whichever one is
        // not the probe.
        const btCollisionObjectWrapper* other =
            wrapper0->getCollisionObject() == &probe ? wrapper1 : wrapper0;
        ColliderRecord* record = PhysicsWorldImpl::Resolve(other->getCollisionObject(), other->m_index);
        // The stamp marks colliders already listed in this query. Bullet makes no use of the value
        // returned here.
        if (record == nullptr || !impl.Accept(*record, filter) || record->queryStamp == stamp) return 0;
        record->queryStamp = stamp;
        impl.overlaps.push_back(record);
        found = true;
        return 0;
    }

    PhysicsWorldImpl& impl;
    const QueryFilter& filter;
    std::uint32_t stamp;
    const btCollisionObject& probe;
    bool firstOnly = false;
    bool found = false;
};

// Gives a unit direction and a finite length, or false for a ray that can't be cast. Direction
// (0,0,5) with distance 10 becomes (0,0,1) and 10; an infinite distance becomes 100000. Distance 0
// is valid, and callers handle it themselves. On failure the outputs stay as they were.
bool PrepareDirection(const Vector3& direction, float maxDistance, Vector3& unit, float& length)
{
    float magnitude = direction.magnitude();
    // Written as negated comparisons so that NaN, for which every comparison is false, is rejected
    // along with tiny directions and negative distances.
    if (!(magnitude > 1e-12f) || !(maxDistance >= 0.0f)) return false;
    unit = direction / magnitude;
    length = std::min(maxDistance, MAX_QUERY_DISTANCE);
    return true;
}

} // namespace

// Bit n of the mask stands for layer n: mask 8 shifted right by 3 leaves 1, so layer 3 passes. A
// trigger collider also needs hitTriggers.
bool PhysicsWorldImpl::Accept(const ColliderRecord& record, const QueryFilter& filter) const
{
    // Batch jobs use the layer copied by PrepareBatch, so they never touch the GameObject.
    int layer = filter.batchLayers ? record.batchLayer : record.gameObject->layer();
    return ((static_cast<std::uint32_t>(filter.layerMask) >> layer) & 1u) != 0 &&
           (!record.trigger || filter.hitTriggers);
}

// Collide includes triggers, UseGlobal takes the world's setting as it is now, and other values
// leave them out. The answer is fixed in the filter, so a later change of the setting doesn't
// reach it.
QueryFilter PhysicsWorldImpl::MakeFilter(int layerMask, QueryTriggerInteraction triggers) const
{
    QueryFilter filter;
    filter.layerMask = layerMask;
    filter.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                         (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    return filter;
}

// Starts a new round of marking: a new number makes all earlier marks stale without visiting the
// records.
std::uint32_t PhysicsWorldImpl::NextStamp()
{
    // After 4294967295 the counter wraps to 0. Old marks could then match again, so they are all
    // cleared and counting restarts at 1; 0 thus means "not marked" and is never handed out.
    if (++queryStamp == 0) {
        for (std::unique_ptr<ColliderRecord>& record : colliders)
            record->queryStamp = 0;
        queryStamp = 1;
    }
    return queryStamp;
}

// Fills `overlaps` in the order Bullet finds the colliders. It doesn't push moved transforms, so
// callers must run Sync first.
void PhysicsWorldImpl::Overlap(const btCollisionShape& shape, const btTransform& pose,
                               const QueryFilter& filter, bool firstOnly)
{
    CompleteBatch();
    overlaps.clear();
    // Bullet's setter takes a non-const pointer, hence the cast.
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(pose);
    OverlapCollector collector(*this, filter, NextStamp(), probe);
    collector.firstOnly = firstOnly;
    world.contactTest(&probe, collector);
    // The shape is often a local of the caller, so the probe must not keep a pointer to it.
    probe.setCollisionShape(nullptr);
}

// Leaves the hits in `hits`, unsorted, and tells whether there are any. Without `all` there is at
// most one.
bool PhysicsWorldImpl::CastRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                               const QueryFilter& filter, bool all)
{
    CompleteBatch();
    // Cleared before the direction check, so a rejected ray leaves no hits of an earlier query
    // behind.
    hits.clear();
    Vector3 unit;
    float length = 0.0f;
    if (!PrepareDirection(direction, maxDistance, unit, length)) return false;
    Sync(false);
    if (all) {
        // Colliders that contain the origin are found with an overlap of a point shape, and only
        // when all hits are wanted.
        btTransform at(btQuaternion::getIdentity(), ToBt(origin));
        Overlap(pointShape, at, filter, false);
    }
    // Must be newer than the stamp Overlap has just used. With that one, AddHit would take the
    // overlapped records for already stored hits and follow a stale queryIndex.
    std::uint32_t stamp = NextStamp();
    if (all) {
        // Added before the ray runs, so that AddHit drops any later ray hit on the same collider
        // in favour of distance 0.
        for (ColliderRecord* record : overlaps)
            AddHit(hits, stamp, *record, QueryHit{record, 0.0f, origin, -unit, true});
    }
    // A ray of zero length has nothing to test; only colliders around the origin can count.
    if (length <= 0.0f) return !hits.empty();
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + unit * length);
    RayCollector collector(*this, filter, all, stamp, from, to);
    world.rayTest(from, to, collector);
    if (!all && collector.found) hits.push_back(collector.best);
    return !hits.empty();
}

// Waits for the batch still running, if there is one. The flag and handle are cleared first, so a
// further call while Complete runs returns at once.
void PhysicsWorldImpl::CompleteBatch()
{
    if (!batchPending) return;
    batchPending = false;
    JobHandle handle = pendingBatch;
    pendingBatch = JobHandle{};
    handle.Complete();
}

// The order matters: Sync changes the world that a running batch reads, so that batch has to
// finish first. Layers are then copied into the records for the new job.
void PhysicsWorldImpl::PrepareBatch()
{
    CompleteBatch();
    Sync(false);
    for (std::unique_ptr<ColliderRecord>& record : colliders)
        record->batchLayer = record->gameObject->layer();
}

// A nearest-hit raycast that writes only to `out` and its own locals. It has no CompleteBatch
// call, since inside the batch job that would mean waiting for itself, and no Sync, which
// PrepareBatch has already done. A ray of zero length counts as a miss.
bool PhysicsWorldImpl::CastBatchRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                                    const QueryFilter& filter, RaycastHit& out)
{
    out = RaycastHit{};
    Vector3 unit;
    float length = 0.0f;
    if (!PrepareDirection(direction, maxDistance, unit, length) || length <= 0.0f) return false;
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + unit * length);
    RayCollector collector(*this, filter, false, 0, from, to);
    world.rayTest(from, to, collector);
    if (!collector.found) return false;
    // As FillHit, but from the records only: the job never reads the components.
    const QueryHit& hit = collector.best;
    out.point = hit.point;
    out.normal = hit.normal;
    out.distance = hit.fraction * length;
    out.collider = hit.record->collider;
    out.rigidbody = hit.record->body != nullptr ? hit.record->body->rigidbody : nullptr;
    out.transform = hit.record->body != nullptr ? hit.record->body->transform : hit.record->transform;
    return true;
}

// Finds what the shape touches at the start, then sweeps it along the direction, and leaves in
// `hits` either one hit per collider or just the nearest.
bool PhysicsWorldImpl::CastShape(const btConvexShape& shape, const btTransform& from,
                                 const Vector3& direction, float maxDistance, const QueryFilter& filter,
                                 bool all)
{
    CompleteBatch();
    hits.clear();
    Vector3 unit;
    float length = 0.0f;
    if (!PrepareDirection(direction, maxDistance, unit, length)) return false;
    Sync(false);
    // Needed for single-hit casts too: marking these colliders as start-inside lets AddHit discard
    // what the sweep reports for them.
    Overlap(shape, from, filter, false);
    std::uint32_t stamp = NextStamp();
    Vector3 origin = FromBt(from.getOrigin());
    for (ColliderRecord* record : overlaps)
        AddHit(hits, stamp, *record, QueryHit{record, 0.0f, origin, -unit, true});
    if (length > 0.0f) {
        // Both ends share one rotation, so the shape slides without turning.
        btTransform to(from.getRotation(), from.getOrigin() + ToBt(unit * length));
        SweepCollector collector(*this, filter, stamp);
        world.convexSweepTest(&shape, from, to, collector, 0.0f);
    }
    if (!all) {
        // The nearest collider the shape did not start inside.
        const QueryHit* best = nullptr;
        // With a start-inside hit and sweep hits at 0.7 and 0.4, the one at 0.4 is chosen.
        for (const QueryHit& hit : hits)
            if (!hit.startInside && (best == nullptr || hit.fraction < best->fraction)) best = &hit;
        if (best == nullptr) {
            hits.clear();
            return false;
        }
        // Copied out first, because `best` points into the vector that is about to be cleared.
        QueryHit nearest = *best;
        hits.clear();
        hits.push_back(nearest);
    }
    return !hits.empty();
}

void PhysicsWorldImpl::FillHit(const QueryHit& hit, float length, RaycastHit& out) const
{
    out.point = hit.point;
    out.normal = hit.normal;
    out.distance = hit.startInside ? 0.0f : hit.fraction * length;
    out.collider = hit.record->collider;
    out.rigidbody = hit.record->body != nullptr ? hit.record->body->rigidbody : nullptr;
    out.transform = out.rigidbody != nullptr ? out.rigidbody->transform() : hit.record->transform;
}

int PhysicsWorldImpl::FillAll(float length, std::span<RaycastHit> results)
{
    std::sort(hits.begin(), hits.end(), [](const QueryHit& a, const QueryHit& b) {
        float da = a.startInside ? 0.0f : a.fraction;
        float db = b.startInside ? 0.0f : b.fraction;
        return da != db ? da < db : a.record->id < b.record->id;
    });
    std::size_t count = std::min(hits.size(), results.size());
    for (std::size_t i = 0; i < count; ++i)
        FillHit(hits[i], length, results[i]);
    return static_cast<int>(count);
}

namespace {
// A capsule between two cap centres: the shape (along Y) and its pose.
btTransform CapsulePose(const Vector3& point1, const Vector3& point2)
{
    Vector3 axis = point2 - point1;
    float length = axis.magnitude();
    // Turns the capsule's Y axis onto the line between the centres. Centres that coincide give no
    // direction to normalize, so the rotation stays identity and the shape is in effect a sphere.
    // For (0,0,0) and (0,0,4), Y turns to Z and the middle is (0,0,2).
    Quaternion rotation =
        length > 1e-6f ? Quaternion::FromToRotation(Vector3::up(), axis / length) : Quaternion::identity();
    return btTransform(ToBt(rotation), ToBt((point1 + point2) * 0.5f));
}

// Accepts negative extents by their size and gives a flat box a minimal thickness, so no axis is
// ever zero.
btVector3 BoxHalf(const Vector3& halfExtents)
{
    return btVector3(std::max(std::fabs(halfExtents.x), 1e-4f), std::max(std::fabs(halfExtents.y), 1e-4f),
                     std::max(std::fabs(halfExtents.z), 1e-4f));
}

void FitMargin(btBoxShape& box, const btVector3& half)
{
    // At most a quarter of the thinnest half extent, so the margin can't swallow a thin box: a
    // half extent of 0.1 gives 0.025, one of 1 gives the cap of 0.04.
    box.setMargin(std::min(0.04f, 0.25f * half[half.minAxis()]));
}

// Sorted by id before the cut, so a small buffer keeps the lowest ids whatever order Bullet found
// them in.
int CopyOverlaps(std::vector<ColliderRecord*>& overlaps, std::span<Collider*> results)
{
    std::sort(overlaps.begin(), overlaps.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
    std::size_t count = std::min(overlaps.size(), results.size());
    for (std::size_t i = 0; i < count; ++i)
        results[i] = overlaps[i]->collider;
    return static_cast<int>(count);
}
} // namespace

} // namespace detail

// ---- the world's query entry points ------------------------------------------------------------

namespace {
// Repeats the cut made in PrepareDirection so that fractions convert to the right distance. It is
// called only after a successful cast, when negative and NaN distances have already been rejected.
float QueryLength(float maxDistance)
{
    return std::min(maxDistance, detail::MAX_QUERY_DISTANCE);
}
} // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit)
{
    if (hit != nullptr) *hit = RaycastHit{};
    if (!m_impl->CastRay(origin, direction, maxDistance, m_impl->MakeFilter(layerMask, triggers), false))
        return false;
    // A successful single-hit cast leaves exactly one entry, so front() is that hit.
    if (hit != nullptr) m_impl->FillHit(m_impl->hits.front(), QueryLength(maxDistance), *hit);
    return true;
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                             int layerMask, QueryTriggerInteraction triggers, std::span<RaycastHit> results)
{
    if (!m_impl->CastRay(origin, direction, maxDistance, m_impl->MakeFilter(layerMask, triggers), true))
        return 0;
    return m_impl->FillAll(QueryLength(maxDistance), results);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                              RaycastHit* hit)
{
    if (hit != nullptr) *hit = RaycastHit{};
    // The sign of the radius is ignored, and a radius of 0 becomes a tiny sphere.
    btSphereShape sphere(std::max(std::fabs(radius), 1e-4f));
    btTransform from(btQuaternion::getIdentity(), detail::ToBt(origin));
    if (!m_impl->CastShape(sphere, from, direction, maxDistance, m_impl->MakeFilter(layerMask, triggers),
                           false))
        return false;
    if (hit != nullptr) m_impl->FillHit(m_impl->hits.front(), QueryLength(maxDistance), *hit);
    return true;
}

int PhysicsWorld::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                                std::span<RaycastHit> results)
{
    btSphereShape sphere(std::max(std::fabs(radius), 1e-4f));
    btTransform from(btQuaternion::getIdentity(), detail::ToBt(origin));
    if (!m_impl->CastShape(sphere, from, direction, maxDistance, m_impl->MakeFilter(layerMask, triggers),
                           true))
        return 0;
    return m_impl->FillAll(QueryLength(maxDistance), results);
}

bool PhysicsWorld::BoxCast(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                           const Vector3& direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit)
{
    if (hit != nullptr) *hit = RaycastHit{};
    btVector3 half = detail::BoxHalf(halfExtents);
    btBoxShape box(half);
    // The margin is fitted before the shape is used, for the sweep as well as the overlap at its
    // start.
    detail::FitMargin(box, half);
    btTransform from(detail::ToBt(orientation), detail::ToBt(center));
    if (!m_impl->CastShape(box, from, direction, maxDistance, m_impl->MakeFilter(layerMask, triggers), false))
        return false;
    if (hit != nullptr) m_impl->FillHit(m_impl->hits.front(), QueryLength(maxDistance), *hit);
    return true;
}

int PhysicsWorld::BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                             const Vector3& direction, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers, std::span<RaycastHit> results)
{
    btVector3 half = detail::BoxHalf(halfExtents);
    btBoxShape box(half);
    detail::FitMargin(box, half);
    btTransform from(detail::ToBt(orientation), detail::ToBt(center));
    if (!m_impl->CastShape(box, from, direction, maxDistance, m_impl->MakeFilter(layerMask, triggers), true))
        return 0;
    return m_impl->FillAll(QueryLength(maxDistance), results);
}

bool PhysicsWorld::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                               const Vector3& direction, float maxDistance, int layerMask,
                               QueryTriggerInteraction triggers, RaycastHit* hit)
{
    if (hit != nullptr) *hit = RaycastHit{};
    float r = std::max(std::fabs(radius), 1e-4f);
    // Bullet's capsule height is the distance between the cap centres, without the caps: centres 2
    // apart with radius 0.5 pass 2 for a capsule 3 long in total.
    btCapsuleShape capsule(r, (point2 - point1).magnitude());
    btTransform from = detail::CapsulePose(point1, point2);
    if (!m_impl->CastShape(capsule, from, direction, maxDistance, m_impl->MakeFilter(layerMask, triggers),
                           false))
        return false;
    if (hit != nullptr) m_impl->FillHit(m_impl->hits.front(), QueryLength(maxDistance), *hit);
    return true;
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                QueryTriggerInteraction triggers, std::span<Collider*> results)
{
    // Overlap doesn't do this itself; without it, colliders moved by scripts would be tested at
    // their old places.
    m_impl->Sync(false);
    btSphereShape sphere(std::max(std::fabs(radius), 1e-4f));
    m_impl->Overlap(sphere, btTransform(btQuaternion::getIdentity(), detail::ToBt(center)),
                    m_impl->MakeFilter(layerMask, triggers), false);
    return detail::CopyOverlaps(m_impl->overlaps, results);
}

int PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                             int layerMask, QueryTriggerInteraction triggers, std::span<Collider*> results)
{
    m_impl->Sync(false);
    btVector3 half = detail::BoxHalf(halfExtents);
    btBoxShape box(half);
    detail::FitMargin(box, half);
    m_impl->Overlap(box, btTransform(detail::ToBt(orientation), detail::ToBt(center)),
                    m_impl->MakeFilter(layerMask, triggers), false);
    return detail::CopyOverlaps(m_impl->overlaps, results);
}

int PhysicsWorld::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius, int layerMask,
                                 QueryTriggerInteraction triggers, std::span<Collider*> results)
{
    m_impl->Sync(false);
    btCapsuleShape capsule(std::max(std::fabs(radius), 1e-4f), (point1 - point0).magnitude());
    // Shape and pose must come from the same two points: the shape holds only their distance, the
    // pose their direction and middle.
    m_impl->Overlap(capsule, detail::CapsulePose(point0, point1), m_impl->MakeFilter(layerMask, triggers),
                    false);
    return detail::CopyOverlaps(m_impl->overlaps, results);
}

} // namespace engine
