#include "engine/physics/detail/Broadphase.h"

#include <new>
#include <utility>

#include "engine/physics/detail/CollisionFilter.h"

namespace engine::detail {

namespace {

// The stage of a proxy in a solid tree: past Bullet's stages, so that none of its lists holds it.
constexpr int FIRST_SOLID_STAGE = btDbvtBroadphase::STAGECOUNT + 1;
// How many levels above its old place a moved leaf of a solid tree is inserted again from.
constexpr int SOLID_LOOKAHEAD = 4;

// Offers the pair cache each leaf met by `proxy`'s leaf, as Bullet's own tree collider does.
struct PairCollector final : btDbvt::ICollide
{
    PairCollector(btOverlappingPairCache& cacheValue, btDbvtProxy& proxyValue)
        : cache(cacheValue), proxy(proxyValue)
    {
    }

    void Process(const btDbvtNode* node, const btDbvtNode* other) override
    {
        if (node == other) return;
        auto* a = static_cast<btDbvtProxy*>(node->data);
        auto* b = static_cast<btDbvtProxy*>(other->data);
        if (a->m_uniqueId > b->m_uniqueId) std::swap(a, b);
        cache.addOverlappingPair(a, b);
    }
    void Process(const btDbvtNode* node) override { Process(node, proxy.leaf); }

    btOverlappingPairCache& cache;
    btDbvtProxy& proxy;
};

struct RayCollector final : btDbvt::ICollide
{
    explicit RayCollector(btBroadphaseRayCallback& callbackValue) : callback(callbackValue) {}
    void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btDbvtProxy*>(leaf->data)); }
    btBroadphaseRayCallback& callback;
};

struct AabbCollector final : btDbvt::ICollide
{
    explicit AabbCollector(btBroadphaseAabbCallback& callbackValue) : callback(callbackValue) {}
    void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btDbvtProxy*>(leaf->data)); }
    btBroadphaseAabbCallback& callback;
};

} // namespace

Broadphase::Broadphase()
{
    // A moved leaf goes back into its tree from a few levels above its old place, not from the root as
    // in Bullet's own trees: a crowd's hit volumes each move a little at a time, thousands a step, and
    // each insertion from the root walks the whole height of the tree. The incremental optimization
    // of each step keeps the trees in shape.
    for (btDbvt& tree : m_solids)
        tree.m_lkhd = SOLID_LOOKAHEAD;
}

int Broadphase::SolidTreeOf(const btBroadphaseProxy& proxy)
{
    int stage = static_cast<const btDbvtProxy&>(proxy).stage;
    return stage >= FIRST_SOLID_STAGE ? stage - FIRST_SOLID_STAGE : -1;
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                           btDispatcher* dispatcher)
{
    const auto* object = static_cast<const btCollisionObject*>(userPtr);
    if (object == nullptr || !CollisionFilter::IsNonDynamicSolid(*object)) {
        auto* proxy = static_cast<btDbvtProxy*>(btDbvtBroadphase::createProxy(
            aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher));
        SearchSolids(*proxy);
        return proxy;
    }
    int tree = CollisionFilter::IsKinematicBody(*object) ? KINEMATIC_BODIES : OTHER_SOLIDS;
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
        btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    proxy->stage = FIRST_SOLID_STAGE + tree;
    proxy->m_uniqueId = ++m_gid;
    proxy->leaf = m_solids[tree].insert(btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
    SearchBullets(*proxy);
    return proxy;
}

void Broadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher)
{
    int tree = SolidTreeOf(*absproxy);
    if (tree < 0) {
        btDbvtBroadphase::destroyProxy(absproxy, dispatcher);
        return;
    }
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    m_solids[tree].remove(proxy->leaf);
    m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    btAlignedFree(proxy);
    m_needcleanup = true;
}

void Broadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher)
{
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    int tree = SolidTreeOf(*proxy);
    if (tree >= 0) {
        MoveSolid(m_solids[tree], tree == KINEMATIC_BODIES ? KINEMATIC_BODY_MARGIN : gDbvtMargin, *proxy,
                  aabbMin, aabbMax);
        return;
    }
    // Bullet searches its trees when the leaf leaves its grown bounds (or its tree): the solid trees are
    // searched then too.
    const btDbvtNode* leaf = proxy->leaf;
    btDbvtVolume volume = leaf->volume;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    if (proxy->leaf != leaf || NotEqual(volume, proxy->leaf->volume)) SearchSolids(*proxy);
}

void Broadphase::MoveSolid(btDbvt& tree, btScalar margin, btDbvtProxy& proxy, const btVector3& aabbMin,
                           const btVector3& aabbMax)
{
    // Bullet's update of a leaf in its tree of moving ones: grown by the margin (and the velocity
    // prediction), moved and searched again only when it leaves those bounds.
    btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool search = true;
    if (Intersect(proxy.leaf->volume, aabb)) {
        btVector3 delta = aabbMin - proxy.m_aabbMin;
        btVector3 velocity(((proxy.m_aabbMax - proxy.m_aabbMin) / 2) * m_prediction);
        for (int axis = 0; axis < 3; ++axis)
            if (delta[axis] < 0) velocity[axis] = -velocity[axis];
        search = tree.update(proxy.leaf, aabb, velocity, margin);
    } else {
        tree.update(proxy.leaf, aabb);
    }
    proxy.m_aabbMin = aabbMin;
    proxy.m_aabbMax = aabbMax;
    if (!search) return;
    m_needcleanup = true;
    SearchBullets(proxy);
}

bool Broadphase::PlaceKinematicLeaf(btBroadphaseProxy& absproxy, const btVector3& center, btScalar radius)
{
    if (SolidTreeOf(absproxy) != KINEMATIC_BODIES) return false;
    auto& proxy = static_cast<btDbvtProxy&>(absproxy);
    btVector3 bounds(radius, radius, radius);
    btVector3 reach = bounds + btVector3(KINEMATIC_BODY_MARGIN, KINEMATIC_BODY_MARGIN, KINEMATIC_BODY_MARGIN);
    btDbvtVolume volume = btDbvtVolume::FromMM(center - reach, center + reach);
    m_solids[KINEMATIC_BODIES].update(proxy.leaf, volume);
    proxy.m_aabbMin = center - bounds;
    proxy.m_aabbMax = center + bounds;
    m_needcleanup = true;
    SearchBullets(proxy);
    return true;
}

void Broadphase::SearchSolids(btDbvtProxy& proxy)
{
    PairCollector collector(*m_paircache, proxy);
    for (btDbvt& tree : m_solids)
        tree.collideTVNoStackAlloc(tree.m_root, proxy.leaf->volume, m_stack, collector);
}

void Broadphase::SearchBullets(btDbvtProxy& proxy)
{
    PairCollector collector(*m_paircache, proxy);
    m_sets[FIXED_SET].collideTTpersistentStack(m_sets[FIXED_SET].m_root, proxy.leaf, collector);
    m_sets[DYNAMIC_SET].collideTTpersistentStack(m_sets[DYNAMIC_SET].m_root, proxy.leaf, collector);
}

void Broadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                         btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                         const btVector3& aabbMax)
{
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    RayCollector collector(rayCallback);
    for (const btDbvt& tree : m_solids)
        tree.rayTestInternal(tree.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse,
                             rayCallback.m_signs, rayCallback.m_lambda_max, aabbMin, aabbMax, m_rayStack,
                             collector);
}

void Broadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                          btBroadphaseAabbCallback& callback)
{
    AabbTest(aabbMin, aabbMax, callback, ~0u);
}

void Broadphase::AabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                          btBroadphaseAabbCallback& callback, std::uint32_t layers)
{
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
    AabbCollector collector(callback);
    btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    btDbvt& others = m_solids[OTHER_SOLIDS];
    others.collideTVNoStackAlloc(others.m_root, bounds, m_stack, collector);
    if ((m_kinematicLayers & layers) == 0) return;
    btDbvt& bodies = m_solids[KINEMATIC_BODIES];
    bodies.collideTVNoStackAlloc(bodies.m_root, bounds, m_stack, collector);
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher)
{
    // As Bullet keeps its tree of moving leaves in shape: a few passes per step.
    for (btDbvt& tree : m_solids)
        tree.optimizeIncremental(1 + (tree.m_leaves * m_dupdates) / 100);
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void Broadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const
{
    btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
    bool empty = m_sets[DYNAMIC_SET].empty() && m_sets[FIXED_SET].empty();
    for (const btDbvt& tree : m_solids) {
        if (tree.empty()) continue;
        const btDbvtVolume& bounds = tree.m_root->volume;
        if (empty) {
            aabbMin = bounds.Mins();
            aabbMax = bounds.Maxs();
            empty = false;
        } else {
            aabbMin.setMin(bounds.Mins());
            aabbMax.setMax(bounds.Maxs());
        }
    }
}

void Broadphase::resetPool(btDispatcher* dispatcher)
{
    // Bullet starts afresh only with no proxies left.
    for (const btDbvt& tree : m_solids)
        if (!tree.empty()) return;
    btDbvtBroadphase::resetPool(dispatcher);
}

void Broadphase::StampLayers(btCollisionObject& object)
{
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    auto* owner = static_cast<const PhysicsOwner*>(object.getUserPointer());
    if (proxy == nullptr || owner == nullptr) return;
    std::uint32_t layers = CollisionFilter::LayersOf(*owner);
    proxy->m_collisionFilterGroup = static_cast<int>(layers);
    if (SolidTreeOf(*proxy) == KINEMATIC_BODIES) m_kinematicLayers |= layers;
}

} // namespace engine::detail
