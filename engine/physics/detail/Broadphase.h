#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>

namespace engine::detail {

// Bullet's dynamic bounding-volume broadphase, with the leaves of what pairs only with dynamic bodies
// and triggers in trees of their own. A solid that is not dynamic (a static collider, a character
// controller, a kinematic body) pairs with no other such solid: its moves search only Bullet's own two
// trees, which hold the dynamic bodies and the triggers, and the solids' trees are searched by the moves
// of those alone. The kinematic bodies have a tree apart from the other solids, so that a box search for
// layers that none of them is on skips them all: a crowd's hit volumes then cost neither their own moves
// nor the character controllers' searches a walk among one another.
//
// Every query of Bullet's interface sees all the trees. A proxy's layers are written through
// StampLayers, which also keeps the set of layers found in the kinematic bodies' tree.
class Broadphase final : public btDbvtBroadphase
{
public:
    Broadphase();
    Broadphase(const Broadphase&) = delete;
    Broadphase& operator=(const Broadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;

    // The proxies whose bounds meet the box, leaving out the kinematic bodies' tree when none of its
    // layers is in `layers` (a bit set): what a search for those layers alone needs.
    void AabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback,
                  std::uint32_t layers);
    // Writes the layers of the object's colliders in its proxy's group (see CollisionFilter).
    void StampLayers(btCollisionObject& object);

    // How far a kinematic body's leaf reaches past its bounds (Bullet's own leaves: gDbvtMargin). An
    // animated body moves a little at every step: with room for a few steps its leaf is moved in the
    // tree far less often, and only queries and the few dynamic bodies and triggers see the larger leaf.
    static constexpr btScalar KINEMATIC_BODY_MARGIN = 0.2f;
    // Moves a kinematic body's leaf to the cube of `radius` plus the margin about `center`, and
    // searches it against the dynamic bodies and triggers. False, with nothing done, when the proxy is
    // not in the kinematic bodies' tree.
    bool PlaceKinematicLeaf(btBroadphaseProxy& proxy, const btVector3& center, btScalar radius);

private:
    enum SolidTree
    {
        KINEMATIC_BODIES,
        OTHER_SOLIDS,
        SOLID_TREE_COUNT
    };

    // The solid tree the proxy is in, or -1 when it is in one of Bullet's.
    static int SolidTreeOf(const btBroadphaseProxy& proxy);
    void SearchSolids(btDbvtProxy& proxy);
    void SearchBullets(btDbvtProxy& proxy);
    void MoveSolid(btDbvt& tree, btScalar margin, btDbvtProxy& proxy, const btVector3& aabbMin,
                   const btVector3& aabbMax);

    btDbvt m_solids[SOLID_TREE_COUNT];
    std::uint32_t m_kinematicLayers = 0; // every layer stamped on a kinematic body (never shrinks)
    btNodeStack m_stack;                 // the solid trees' box searches
    btNodeStack m_rayStack;              // and their ray searches (one at a time: see PhysicsWorldImpl)
};

} // namespace engine::detail
