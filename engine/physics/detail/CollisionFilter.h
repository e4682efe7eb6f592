#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <unordered_set>

#include "engine/physics/detail/PhysicsRecords.h"

namespace engine::detail {

// Which colliders may touch: the layer collision matrix, the pairs ignored by IgnoreCollision, and the
// rules of what pairs at all (a trigger needs a moving side, a solid contact a dynamic body; the
// colliders of one body never pair). Bullet asks it through broadphaseCallback() before it makes a
// pair; the contact tracker and the character controller ask it through CollidersInteract.
class CollisionFilter
{
public:
    static constexpr int LAYER_COUNT = 32;

    CollisionFilter();
    CollisionFilter(const CollisionFilter&) = delete;
    CollisionFilter& operator=(const CollisionFilter&) = delete;

    bool LayersCollide(int layer1, int layer2) const { return (m_layerMatrix[layer1] >> layer2) & 1u; }
    // The layers that collide with any of `layers` (bit sets).
    std::uint32_t LayersMeeting(std::uint32_t layers) const;
    // The layers of the owner's colliders (a body: of its solid ones), as a bit set.
    static std::uint32_t LayersOf(const PhysicsOwner& owner);
    // The owner's layers are written in the group of its broadphase proxy (Broadphase::StampLayers): a
    // proxy whose group meets none of a query's or a pair's layers is turned away before its object is
    // looked at. A proxy as Bullet makes it has every bit set, which turns nothing away. Layers must be
    // current: the pose sync brings them up to date before each query and step.
    static std::uint32_t ProxyLayers(const btBroadphaseProxy& proxy)
    {
        return static_cast<std::uint32_t>(proxy.m_collisionFilterGroup);
    }
    // Answers whether the matrix changed. Layers must be in 0..31 (the caller checks).
    bool SetLayersCollide(int layer1, int layer2, bool collide);

    bool Ignored(std::int32_t id1, std::int32_t id2) const;
    // Answers whether the set changed.
    bool SetIgnored(std::int32_t id1, std::int32_t id2, bool ignore);
    // Drops every ignored pair of a destroyed collider.
    void Forget(std::int32_t id);

    // The layers of both colliders (as of the last sync) collide and the pair is not ignored.
    bool CollidersInteract(const ColliderRecord& a, const ColliderRecord& b) const;
    // Whether Bullet should pair the two owners (colliders or bodies) at all.
    bool ShouldPair(const PhysicsOwner* owner0, const PhysicsOwner* owner1) const;
    // By the rules above, a solid that is not dynamic (a static collider, a controller, a kinematic
    // body) pairs only with dynamic bodies and triggers: the broadphase searches for such pairs alone.
    static bool IsNonDynamicSolid(const btCollisionObject& object);
    static bool IsKinematicBody(const btCollisionObject& object);

    btOverlapFilterCallback& broadphaseCallback() { return m_callback; }

private:
    struct BroadphaseCallback final : btOverlapFilterCallback
    {
        explicit BroadphaseCallback(const CollisionFilter& filterValue) : filter(filterValue) {}
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
        const CollisionFilter& filter;
    };

    std::uint32_t m_layerMatrix[LAYER_COUNT];
    std::unordered_set<std::uint64_t> m_ignoredPairs;
    BroadphaseCallback m_callback{*this};
};

} // namespace engine::detail
