#pragma once

#include <btBulletCollisionCommon.h>

#include <span>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/Broadphase.h"
#include "engine/physics/detail/PhysicsRecords.h"

namespace engine::detail {

// What a query sees: colliders whose layer is in the mask, triggers only when asked.
struct QueryFilter
{
    int layerMask = ~0;
    bool hitTriggers = true;
    bool batchLayers = false; // test ColliderRecord::batchLayer, not the game object's layer
};

// One hit of a query, before it becomes a RaycastHit.
struct QueryHit
{
    ColliderRecord* record = nullptr;
    float fraction = 0.0f; // along the cast
    float distance = 0.0f; // from the origin (0 when the cast starts inside)
    Vector3 point;
    Vector3 normal;
    bool startInside = false;
};

// The buffers of one query, owned by the caller: hits of casts, colliders of overlaps. A query clears
// what it uses and leaves what it found there.
struct QueryBuffers
{
    std::vector<QueryHit> hits;
    std::vector<ColliderRecord*> overlaps;
};

// Rays, sweeps and overlaps against the Bullet world, with the engine's rules: one hit per collider,
// colliders a cast starts inside reported at distance 0 by all-hits casts and skipped by single-hit ones,
// directions of any length (a zero direction or a negative distance finds nothing), distances capped at
// MAX_QUERY_DISTANCE. The world must be in step with the transforms (the caller pushes them first).
// Raycast only reads the world: batch jobs call it from workers while the main thread waits. The others
// run Bullet's contact tests, which use the world's dispatcher: main thread only.
class WorldQueries
{
public:
    // Queries longer than this are cut (an infinite ray has to end somewhere for Bullet).
    static constexpr float MAX_QUERY_DISTANCE = 100000.0f;

    WorldQueries(btCollisionWorld& world, Broadphase& broadphase) : m_world(world), m_broadphase(broadphase)
    {
    }

    static QueryFilter MakeFilter(int layerMask, QueryTriggerInteraction triggers, bool queriesHitTriggers);
    static bool Accept(const ColliderRecord& record, const QueryFilter& filter);

    // The nearest hit of a ray; false when it hits nothing.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                 const QueryFilter& filter, QueryHit& hit) const;
    // Every collider the ray meets or starts inside, one hit each, unsorted, into buffers.hits.
    void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                    const QueryFilter& filter, QueryBuffers& buffers);
    // The nearest collider the shape meets that it does not start inside; false when there is none.
    bool ShapeCast(btConvexShape& shape, const btTransform& from, const Vector3& direction, float maxDistance,
                   const QueryFilter& filter, QueryBuffers& buffers, QueryHit& hit);
    // Every collider the shape meets or starts inside, one hit each, unsorted, into buffers.hits.
    void ShapeCastAll(btConvexShape& shape, const btTransform& from, const Vector3& direction,
                      float maxDistance, const QueryFilter& filter, QueryBuffers& buffers);
    // Every collider the shape overlaps at the pose, once each, in creation order, into `overlaps`.
    void Overlap(btCollisionShape& shape, const btTransform& pose, const QueryFilter& filter,
                 std::vector<ColliderRecord*>& overlaps);

    static void FillHit(const QueryHit& hit, RaycastHit& out);
    // Sorts the hits nearest first (ties in creation order) and copies what fits; answers the count.
    static int FillAll(std::vector<QueryHit>& hits, std::span<RaycastHit> results);
    // Copies what fits of the (creation-ordered) overlaps; answers the count.
    static int CopyOverlaps(const std::vector<ColliderRecord*>& overlaps, std::span<Collider*> results);

private:
    btCollisionWorld& m_world;
    Broadphase& m_broadphase;
};

} // namespace engine::detail
