#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::detail {

// Bullet's dynamic bounding-volume broadphase, with the leaves of what pairs only with dynamic bodies
// and triggers in trees of their own. A solid that is not dynamic (a static collider, a character
// controller, a kinematic body) pairs with no other such solid: its moves search only Bullet's own two
// trees, which hold the dynamic bodies and the triggers, and the solids' trees are searched by the moves
// of those alone. The solids' trees are kept apart by kind (kinematic bodies, other solids) and by the
// layers their proxies are stamped with, so that a box search for some layers skips every tree of the
// others: a crowd's hit volumes, accessories and character controllers then cost neither the
// controllers' searches nor the crowd's overlap queries a walk among one another.
//
// Every query of Bullet's interface sees all the trees. A proxy's layers are written through
// StampLayers, which also moves a solid's leaf to the tree of its layers.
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

    // The proxies whose bounds meet the box, leaving out the solids' trees that hold none of `layers`
    // (a bit set): what a search for those layers alone needs.
    void AabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback,
                  std::uint32_t layers);
    // Writes the layers of the object's colliders in its proxy's group (see CollisionFilter); a solid's
    // leaf moves to the tree of those layers.
    void StampLayers(btCollisionObject& object);

    // How far a kinematic body's leaf reaches past its bounds (Bullet's own leaves: gDbvtMargin). An
    // animated body moves a little at every step: with room for a few steps its leaf is moved in the
    // tree far less often, and only queries and the few dynamic bodies and triggers see the larger leaf.
    static constexpr btScalar KINEMATIC_BODY_MARGIN = 0.2f;
    // Moves a kinematic body's leaf to the cube of `radius` plus the margin about `center`, and
    // searches it against the dynamic bodies and triggers. False, with nothing done, when the proxy is
    // not in a tree of kinematic bodies.
    bool PlaceKinematicLeaf(btBroadphaseProxy& proxy, const btVector3& center, btScalar radius);

private:
    // One tree of solids: of one kind, and either of one set of layers or (past MAX_SOLID_TREES) of
    // whatever sets of that kind are left, whose union it keeps.
    struct SolidTree
    {
        btDbvt tree;
        bool kinematic = false;
        bool pooled = false;
        std::uint32_t layers = 0;
    };
    // Past this many trees, new sets of layers share their kind's pooled tree.
    static constexpr std::size_t MAX_SOLID_TREES = 16;

    // The solid tree the proxy is in, or null when it is in one of Bullet's.
    SolidTree* SolidTreeOf(const btBroadphaseProxy& proxy) const;
    // The tree for solids of the kind and layers, made when there is none.
    std::size_t TreeFor(bool kinematic, std::uint32_t layers);
    void SearchSolids(btDbvtProxy& proxy);
    void SearchBullets(btDbvtProxy& proxy);
    void MoveSolid(SolidTree& solid, btDbvtProxy& proxy, const btVector3& aabbMin, const btVector3& aabbMax);

    std::vector<std::unique_ptr<SolidTree>> m_solids;
    btNodeStack m_stack;    // the solid trees' box searches
    btNodeStack m_rayStack; // and their ray searches (one at a time: see PhysicsWorldImpl)
};

} // namespace engine::detail
