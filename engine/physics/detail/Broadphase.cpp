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

Broadphase::Broadphase() = default;

Broadphase::SolidTree* Broadphase::SolidTreeOf(const btBroadphaseProxy& proxy) const
{
    int stage = static_cast<const btDbvtProxy&>(proxy).stage;
    return stage >= FIRST_SOLID_STAGE ? m_solids[static_cast<std::size_t>(stage - FIRST_SOLID_STAGE)].get()
                                      : nullptr;
}

std::size_t Broadphase::TreeFor(bool kinematic, std::uint32_t layers)
{
    for (std::size_t i = 0; i < m_solids.size(); ++i) {
        const SolidTree& solid = *m_solids[i];
        if (solid.kinematic == kinematic && !solid.pooled && solid.layers == layers) return i;
    }
    bool pooled = m_solids.size() >= MAX_SOLID_TREES;
    if (pooled) {
        for (std::size_t i = 0; i < m_solids.size(); ++i) {
            SolidTree& solid = *m_solids[i];
            if (solid.kinematic != kinematic || !solid.pooled) continue;
            solid.layers |= layers;
            return i;
        }
    }
    auto solid = std::make_unique<SolidTree>();
    solid->kinematic = kinematic;
    solid->pooled = pooled;
    solid->layers = layers;
    // A moved leaf goes back into its tree from a few levels above its old place, not from the root as
    // in Bullet's own trees: a crowd's hit volumes each move a little at a time, thousands a step, and
    // each insertion from the root walks the whole height of the tree. The incremental optimization
    // of each step keeps the trees in shape.
    solid->tree.m_lkhd = SOLID_LOOKAHEAD;
    m_solids.push_back(std::move(solid));
    return m_solids.size() - 1;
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
    // In the tree of the layers it is about to be stamped with (StampLayers moves it if they differ).
    auto* owner = static_cast<const PhysicsOwner*>(object->getUserPointer());
    std::size_t tree = TreeFor(CollisionFilter::IsKinematicBody(*object),
                               owner != nullptr ? CollisionFilter::LayersOf(*owner) : ~0u);
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
        btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    proxy->stage = FIRST_SOLID_STAGE + static_cast<int>(tree);
    proxy->m_uniqueId = ++m_gid;
    proxy->leaf = m_solids[tree]->tree.insert(btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
    SearchBullets(*proxy);
    return proxy;
}

void Broadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher)
{
    SolidTree* solid = SolidTreeOf(*absproxy);
    if (solid == nullptr) {
        btDbvtBroadphase::destroyProxy(absproxy, dispatcher);
        return;
    }
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    solid->tree.remove(proxy->leaf);
    m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    btAlignedFree(proxy);
    m_needcleanup = true;
}

void Broadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher)
{
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (SolidTree* solid = SolidTreeOf(*proxy)) {
        MoveSolid(*solid, *proxy, aabbMin, aabbMax);
        return;
    }
    // Bullet searches its trees when the leaf leaves its grown bounds (or its tree): the solid trees are
    // searched then too.
    const btDbvtNode* leaf = proxy->leaf;
    btDbvtVolume volume = leaf->volume;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    if (proxy->leaf != leaf || NotEqual(volume, proxy->leaf->volume)) SearchSolids(*proxy);
}

void Broadphase::MoveSolid(SolidTree& solid, btDbvtProxy& proxy, const btVector3& aabbMin,
                           const btVector3& aabbMax)
{
    btDbvt& tree = solid.tree;
    btScalar margin = solid.kinematic ? KINEMATIC_BODY_MARGIN : gDbvtMargin;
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
    SolidTree* solid = SolidTreeOf(absproxy);
    if (solid == nullptr || !solid->kinematic) return false;
    auto& proxy = static_cast<btDbvtProxy&>(absproxy);
    btVector3 bounds(radius, radius, radius);
    btVector3 reach = bounds + btVector3(KINEMATIC_BODY_MARGIN, KINEMATIC_BODY_MARGIN, KINEMATIC_BODY_MARGIN);
    btDbvtVolume volume = btDbvtVolume::FromMM(center - reach, center + reach);
    solid->tree.update(proxy.leaf, volume);
    proxy.m_aabbMin = center - bounds;
    proxy.m_aabbMax = center + bounds;
    m_needcleanup = true;
    SearchBullets(proxy);
    return true;
}

void Broadphase::SearchSolids(btDbvtProxy& proxy)
{
    PairCollector collector(*m_paircache, proxy);
    for (const std::unique_ptr<SolidTree>& solid : m_solids)
        solid->tree.collideTVNoStackAlloc(solid->tree.m_root, proxy.leaf->volume, m_stack, collector);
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
    for (const std::unique_ptr<SolidTree>& solid : m_solids)
        solid->tree.rayTestInternal(solid->tree.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse,
                                    rayCallback.m_signs, rayCallback.m_lambda_max, aabbMin, aabbMax,
                                    m_rayStack, collector);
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
    for (const std::unique_ptr<SolidTree>& solid : m_solids)
        if ((solid->layers & layers) != 0)
            solid->tree.collideTVNoStackAlloc(solid->tree.m_root, bounds, m_stack, collector);
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher)
{
    // As Bullet keeps its tree of moving leaves in shape: a few passes per step.
    for (const std::unique_ptr<SolidTree>& solid : m_solids)
        solid->tree.optimizeIncremental(1 + (solid->tree.m_leaves * m_dupdates) / 100);
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void Broadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const
{
    btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
    bool empty = m_sets[DYNAMIC_SET].empty() && m_sets[FIXED_SET].empty();
    for (const std::unique_ptr<SolidTree>& solid : m_solids) {
        if (solid->tree.empty()) continue;
        const btDbvtVolume& bounds = solid->tree.m_root->volume;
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
    for (const std::unique_ptr<SolidTree>& solid : m_solids)
        if (!solid->tree.empty()) return;
    btDbvtBroadphase::resetPool(dispatcher);
}

void Broadphase::StampLayers(btCollisionObject& object)
{
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    auto* owner = static_cast<const PhysicsOwner*>(object.getUserPointer());
    if (proxy == nullptr || owner == nullptr) return;
    std::uint32_t layers = CollisionFilter::LayersOf(*owner);
    proxy->m_collisionFilterGroup = static_cast<int>(layers);
    SolidTree* solid = SolidTreeOf(*proxy);
    if (solid == nullptr || (solid->pooled ? (solid->layers & layers) == layers : solid->layers == layers))
        return;
    // The leaf moves to the tree of its layers; its pairs stay as they are.
    auto& leafProxy = static_cast<btDbvtProxy&>(*proxy);
    btDbvtVolume volume = leafProxy.leaf->volume;
    solid->tree.remove(leafProxy.leaf);
    std::size_t tree = TreeFor(solid->kinematic, layers);
    leafProxy.stage = FIRST_SOLID_STAGE + static_cast<int>(tree);
    leafProxy.leaf = m_solids[tree]->tree.insert(volume, &leafProxy);
}

} // namespace engine::detail
