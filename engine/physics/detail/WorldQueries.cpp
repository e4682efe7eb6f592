/*
 * Answers ray, sweep and overlap queries by running Bullet's tests with collectors that turn raw
 * results into collider records. The filter is applied twice: to each broadphase proxy, where a
 * body can't be decided yet, and again to the collider a result resolves to. The all-hits casts
 * and ShapeCast first run an overlap at the start pose; the former add what it finds as hits at
 * distance 0, the latter skips it. Hits stay in the caller's buffers as QueryHit until FillHit or
 * FillAll turns them into RaycastHit.
 */
#include "engine/physics/detail/WorldQueries.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/CollisionFilter.h"

namespace engine::detail {

namespace {

// A direction shorter than this has none; one this close to unit length is used as given (dividing
// by its length would only move the ray by a rounding error).
constexpr float MIN_DIRECTION = 1e-12f;
constexpr float UNIT_SLACK = 1e-6f;
// The probe that finds what a ray starts inside.
constexpr float POINT_PROBE_RADIUS = 1e-4f;

// A first, coarse filter. Passing it is no final yes: the collectors test the resolved collider
// again.
bool AcceptProxy(const btBroadphaseProxy* proxy, const QueryFilter& filter)
{
    // A batch reads the layers it was scheduled with, which the proxies need not hold.
    if (!filter.batchLayers &&
        (CollisionFilter::ProxyLayers(*proxy) & static_cast<std::uint32_t>(filter.layerMask)) == 0)
        return false;
    // The user pointer leads to a PhysicsOwner, whose kind tells which record it really is.
    // Objects without an owner are invisible to queries.
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* owner = object != nullptr ? static_cast<const PhysicsOwner*>(object->getUserPointer()) : nullptr;
    if (owner == nullptr) return false;
    if (owner->kind == OwnerKind::Collider)
        return WorldQueries::Accept(*static_cast<const ColliderRecord*>(owner), filter);
    return true; // a body: its colliders are checked one by one
}

// Bullet has no separate field for the child of a compound shape and uses the triangle index for
// it; -1 means the result came without shape info.
int ChildIndexOf(const btCollisionWorld::LocalShapeInfo* info)
{
    return info != nullptr ? info->m_triangleIndex : -1;
}

// Bullet tells with each result whether its normal is already in world space. A local one is only
// rotated, since a direction has no position to move.
btVector3 WorldNormal(const btCollisionObject& object, const btVector3& normal, bool inWorldSpace)
{
    return (inWorldSpace ? normal : object.getWorldTransform().getBasis() * normal).normalized();
}

// The unit direction and the length of a cast; false when it has no direction or a negative length.
bool PrepareDirection(const Vector3& direction, float maxDistance, Vector3& unit, float& length)
{
    float magnitude = direction.magnitude();
    // Both comparisons are negated so that a NaN in the direction or the distance is refused as
    // well.
    if (!(magnitude > MIN_DIRECTION) || !(maxDistance >= 0.0f)) return false;
    // The distance counts world units whatever the direction's length: (0, 0, 2) with a distance
    // of 5 gives the unit (0, 0, 1) and a cast of 5, not 10.
    unit = std::fabs(magnitude - 1.0f) <= UNIT_SLACK ? direction : direction / magnitude;
    // An infinite distance becomes 100000 here, which keeps the end point of the cast finite.
    length = std::min(maxDistance, WorldQueries::MAX_QUERY_DISTANCE);
    return true;
}

// Receives the results of one ray test. Without a list it lowers m_closestHitFraction at each
// nearer hit, so that Bullet can pass over what lies beyond. With a list it leaves the fraction
// alone, so farther colliders are still reported, and one collider may be added more than once.
struct RayCollector final : btCollisionWorld::RayResultCallback
{
    RayCollector(const QueryFilter& filterValue, const btVector3& fromValue, const btVector3& toValue,
                 float lengthValue, std::vector<QueryHit>* allValue)
        : filter(filterValue), from(fromValue), to(toValue), length(lengthValue), all(allValue)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return AcceptProxy(proxy, filter); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        ColliderRecord* record =
            ResolveCollider(result.m_collisionObject, ChildIndexOf(result.m_localShapeInfo));
        // A body's proxy got through without a look at its colliders, so the one that was hit is
        // checked here. Returning the fraction unchanged lets the ray go on to what lies behind a
        // refused collider.
        if (record == nullptr || !WorldQueries::Accept(*record, filter)) return m_closestHitFraction;
        if (all == nullptr && result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        QueryHit hit;
        hit.record = record;
        hit.fraction = result.m_hitFraction;
        // The fraction runs from 0 to 1 along the cast: 0.25 of a cast of 40 is a distance of 10.
        hit.distance = result.m_hitFraction * length;
        hit.point = FromBt(from.lerp(to, result.m_hitFraction));
        hit.normal =
            FromBt(WorldNormal(*result.m_collisionObject, result.m_hitNormalLocal, normalInWorldSpace));
        if (all != nullptr) {
            all->push_back(hit);
            return m_closestHitFraction;
        }
        best = hit;
        m_closestHitFraction = result.m_hitFraction;
        // The base class's hasHit() looks at this member, and Raycast relies on it to know whether
        // `best` was filled.
        m_collisionObject = result.m_collisionObject;
        return m_closestHitFraction;
    }

    const QueryFilter& filter;
    btVector3 from;
    btVector3 to;
    float length;
    std::vector<QueryHit>* all; // null: keep the nearest only
    QueryHit best;
};

// Receives the results of one sweep. It returns the fraction untouched in every case, so the
// nearest hit is chosen here, through `best` and `found`, and not by Bullet. That is also why
// ShapeCast asks `found` instead of hasHit().
struct SweepCollector final : btCollisionWorld::ConvexResultCallback
{
    SweepCollector(const QueryFilter& filterValue, float lengthValue,
                   const std::vector<ColliderRecord*>& insideValue, std::vector<QueryHit>* allValue)
        : filter(filterValue), length(lengthValue), inside(insideValue), all(allValue)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return AcceptProxy(proxy, filter); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        ColliderRecord* record =
            ResolveCollider(result.m_hitCollisionObject, ChildIndexOf(result.m_localShapeInfo));
        if (record == nullptr || !WorldQueries::Accept(*record, filter)) return m_closestHitFraction;
        QueryHit hit;
        hit.record = record;
        hit.fraction = result.m_hitFraction;
        hit.distance = result.m_hitFraction * length;
        // Bullet's sweep gives this point in world space despite the field's name, so it needs no
        // transform.
        hit.point = FromBt(result.m_hitPointLocal);
        hit.normal =
            FromBt(WorldNormal(*result.m_hitCollisionObject, result.m_hitNormalLocal, normalInWorldSpace));
        // Colliders the shape starts inside are not left out of the list; KeepOnePerCollider later
        // prefers their start-inside hit.
        if (all != nullptr) {
            all->push_back(hit);
        } else if (!std::binary_search(inside.begin(), inside.end(), record, CreatedBefore) &&
                   (!found || hit.fraction < best.fraction)) {
            // The nearest of the colliders the shape did not start inside (all hits come: the
            // sweep's own fraction is left alone).
            best = hit;
            found = true;
        }
        return m_closestHitFraction;
    }

    // Must be the same order as the sort at the end of Overlap, or the binary search in `inside`
    // would miss records.
    static bool CreatedBefore(const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; }

    const QueryFilter& filter;
    float length;
    const std::vector<ColliderRecord*>& inside; // sorted by id
    std::vector<QueryHit>* all;                 // null: keep the nearest only
    QueryHit best;
    bool found = false;
};

// Receives the contact points between the probe and one candidate. A collider is added once for
// each touching point, so the list holds duplicates until Overlap removes them.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback
{
    OverlapCollector(const QueryFilter& filterValue, const btCollisionObject& probeValue,
                     std::vector<ColliderRecord*>& overlapsValue)
        : filter(filterValue), probe(probeValue), overlaps(overlapsValue)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return AcceptProxy(proxy, filter); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                             const btCollisionObjectWrapper* wrapper1, int, int) override
    {
        // Bullet also reports shapes that come within its contact threshold without touching.
        if (point.getDistance() > 0.0f) return 0;
        // The probe may be on either side of the pair, so the other side is found by comparing
        // objects.
        const btCollisionObjectWrapper* other =
            wrapper0->getCollisionObject() == &probe ? wrapper1 : wrapper0;
        ColliderRecord* record = ResolveCollider(other->getCollisionObject(), other->m_index);
        if (record != nullptr && WorldQueries::Accept(*record, filter)) overlaps.push_back(record);
        return 0;
    }

    const QueryFilter& filter;
    const btCollisionObject& probe;
    std::vector<ColliderRecord*>& overlaps;
};

// What an overlap's probe may meet: each proxy whose bounds meet the probe's and whose object the query
// accepts is tested against the probe, as Bullet's contact test does.
struct OverlapCandidates final : btBroadphaseAabbCallback
{
    OverlapCandidates(btCollisionWorld& worldValue, btCollisionObject& probeValue,
                      OverlapCollector& collectorValue)
        : world(worldValue), probe(probeValue), collector(collectorValue)
    {
    }

    bool process(const btBroadphaseProxy* proxy) override
    {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // contactPairTest does not ask needsCollision itself, so the filter has to run before it.
        // The proxy is fetched again from the object because needsCollision takes a non-const one.
        if (object == &probe || !collector.needsCollision(object->getBroadphaseHandle())) return true;
        world.contactPairTest(&probe, object, collector);
        return true;
    }

    btCollisionWorld& world;
    btCollisionObject& probe;
    OverlapCollector& collector;
};

// One hit per collider: the one the cast starts inside, else the nearest.
void KeepOnePerCollider(std::vector<QueryHit>& hits)
{
    // Brings the hits of a collider together with the preferred one first, because unique keeps
    // the first of each run. Hits of one collider at 0.6 and 0.2 leave the one at 0.2; a
    // start-inside hit would beat both. The result is in id order, not by distance.
    std::sort(hits.begin(), hits.end(), [](const QueryHit& a, const QueryHit& b) {
        if (a.record->id != b.record->id) return a.record->id < b.record->id;
        if (a.startInside != b.startInside) return a.startInside;
        return a.fraction < b.fraction;
    });
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [](const QueryHit& a, const QueryHit& b) { return a.record == b.record; }),
               hits.end());
}

// A cast that starts inside has no surface point to report, so the hit gets the cast's origin as
// its point and the reversed direction as its normal.
void AddStartInside(const std::vector<ColliderRecord*>& overlaps, const Vector3& origin, const Vector3& unit,
                    std::vector<QueryHit>& hits)
{
    for (ColliderRecord* record : overlaps)
        hits.push_back(QueryHit{record, 0.0f, 0.0f, origin, -unit, true});
}

} // namespace

// UseGlobal defers to `queriesHitTriggers`; Collide ignores that setting. batchLayers keeps its
// default of false, so a batch has to set it on the result.
QueryFilter WorldQueries::MakeFilter(int layerMask, QueryTriggerInteraction triggers, bool queriesHitTriggers)
{
    QueryFilter filter;
    filter.layerMask = layerMask;
    filter.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                         (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    return filter;
}

bool WorldQueries::Accept(const ColliderRecord& record, const QueryFilter& filter)
{
    int layer = filter.batchLayers ? record.batchLayer : record.layer;
    // The layer must be from 0 to 31. With a mask of 5 (layers 0 and 2), layer 2 gives 5 >> 2 = 1
    // and passes; layer 1 gives 2, whose lowest bit is 0, and is refused. The cast to unsigned
    // keeps the sign bit of a mask such as ~0 from being copied down by the shift.
    return ((static_cast<std::uint32_t>(filter.layerMask) >> layer) & 1u) != 0 &&
           (!record.trigger || filter.hitTriggers);
}

bool WorldQueries::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           const QueryFilter& filter, QueryHit& hit) const
{
    Vector3 unit;
    float length = 0.0f;
    // A zero length finds nothing here, while RaycastAll still reports what the origin lies in.
    if (!PrepareDirection(direction, maxDistance, unit, length) || length <= 0.0f) return false;
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + unit * length);
    RayCollector collector(filter, from, to, length, nullptr);
    m_world.rayTest(from, to, collector);
    // On false, `hit` keeps what the caller had in it.
    if (!collector.hasHit()) return false;
    hit = collector.best;
    return true;
}

void WorldQueries::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                              const QueryFilter& filter, QueryBuffers& buffers)
{
    buffers.hits.clear();
    Vector3 unit;
    float length = 0.0f;
    if (!PrepareDirection(direction, maxDistance, unit, length)) return;
    // The colliders the origin lies in come from an overlap with this tiny sphere; the ray test
    // adds only to them.
    btSphereShape point(POINT_PROBE_RADIUS);
    Overlap(point, btTransform(btQuaternion::getIdentity(), ToBt(origin)), filter, buffers.overlaps);
    AddStartInside(buffers.overlaps, origin, unit, buffers.hits);
    if (length > 0.0f) {
        btVector3 from = ToBt(origin);
        btVector3 to = ToBt(origin + unit * length);
        RayCollector collector(filter, from, to, length, &buffers.hits);
        m_world.rayTest(from, to, collector);
    }
    // A collider found by both the probe and the ray, or met several times, is cut to one hit.
    KeepOnePerCollider(buffers.hits);
}

bool WorldQueries::ShapeCast(btConvexShape& shape, const btTransform& from, const Vector3& direction,
                             float maxDistance, const QueryFilter& filter, QueryBuffers& buffers,
                             QueryHit& hit)
{
    Vector3 unit;
    float length = 0.0f;
    if (!PrepareDirection(direction, maxDistance, unit, length) || length <= 0.0f) return false;
    // Has to run before the sweep: the collector searches this list for colliders to skip and
    // needs it sorted by id, as Overlap leaves it.
    Overlap(shape, from, filter, buffers.overlaps);
    // Both ends share one rotation, so the shape slides without turning.
    btTransform to(from.getRotation(), from.getOrigin() + ToBt(unit * length));
    SweepCollector collector(filter, length, buffers.overlaps, nullptr);
    m_world.convexSweepTest(&shape, from, to, collector, 0.0f);
    if (!collector.found) return false;
    hit = collector.best;
    return true;
}

void WorldQueries::ShapeCastAll(btConvexShape& shape, const btTransform& from, const Vector3& direction,
                                float maxDistance, const QueryFilter& filter, QueryBuffers& buffers)
{
    buffers.hits.clear();
    Vector3 unit;
    float length = 0.0f;
    if (!PrepareDirection(direction, maxDistance, unit, length)) return;
    Overlap(shape, from, filter, buffers.overlaps);
    // The point of a start-inside hit is the origin of the shape's pose, not a contact point.
    AddStartInside(buffers.overlaps, FromBt(from.getOrigin()), unit, buffers.hits);
    if (length > 0.0f) {
        btTransform to(from.getRotation(), from.getOrigin() + ToBt(unit * length));
        SweepCollector collector(filter, length, buffers.overlaps, &buffers.hits);
        m_world.convexSweepTest(&shape, from, to, collector, 0.0f);
    }
    KeepOnePerCollider(buffers.hits);
}

// The probe is a temporary object that is not added to the world. The broadphase is therefore
// asked with the probe's bounds, and each candidate is tested against it as a pair.
void WorldQueries::Overlap(btCollisionShape& shape, const btTransform& pose, const QueryFilter& filter,
                           std::vector<ColliderRecord*>& overlaps)
{
    overlaps.clear();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCollector collector(filter, probe, overlaps);
    OverlapCandidates candidates(m_world, probe, collector);
    btVector3 min, max;
    shape.getAabb(pose, min, max);
    // Only the trees of the query's layers: a batch's layers need not be those its proxies hold.
    m_broadphase.AabbTest(min, max, candidates,
                          filter.batchLayers ? ~0u : static_cast<std::uint32_t>(filter.layerMask));
    // Sorting by id puts the duplicates side by side for unique: a collider with four touching
    // points was added four times. It also gives the order that SweepCollector and CopyOverlaps
    // count on.
    std::sort(overlaps.begin(), overlaps.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
    overlaps.erase(std::unique(overlaps.begin(), overlaps.end()), overlaps.end());
}

void WorldQueries::FillHit(const QueryHit& hit, RaycastHit& out)
{
    // From the records only: batch jobs call this too, and never read the components.
    const ColliderRecord& record = *hit.record;
    out.point = hit.point;
    out.normal = hit.normal;
    out.distance = hit.startInside ? 0.0f : hit.distance;
    out.collider = record.collider;
    // With a body, both the rigidbody and the transform come from it, even when the collider has a
    // transform of its own. Without one, the rigidbody is null and the transform is the
    // collider's.
    out.rigidbody = record.body != nullptr ? record.body->rigidbody : nullptr;
    out.transform = record.body != nullptr ? record.body->transform : record.transform;
}

int WorldQueries::FillAll(std::vector<QueryHit>& hits, std::span<RaycastHit> results)
{
    // Fractions rank like distances only within one cast, so the hits must not be mixed from casts
    // of different lengths. The id breaks ties, which keeps the order independent of the one
    // Bullet reported in.
    std::sort(hits.begin(), hits.end(), [](const QueryHit& a, const QueryHit& b) {
        float da = a.startInside ? 0.0f : a.fraction;
        float db = b.startInside ? 0.0f : b.fraction;
        return da != db ? da < db : a.record->id < b.record->id;
    });
    // The sort covers all hits before the cut, so a short span gets the nearest: five hits into
    // three results fill the three nearest and answer 3.
    std::size_t count = std::min(hits.size(), results.size());
    for (std::size_t i = 0; i < count; ++i)
        FillHit(hits[i], results[i]);
    return static_cast<int>(count);
}

int WorldQueries::CopyOverlaps(const std::vector<ColliderRecord*>& overlaps, std::span<Collider*> results)
{
    // When the span is too short, the colliders created first are kept. Entries past the count are
    // left as they were.
    std::size_t count = std::min(overlaps.size(), results.size());
    for (std::size_t i = 0; i < count; ++i)
        results[i] = overlaps[i]->collider;
    return static_cast<int>(count);
}

} // namespace engine::detail
