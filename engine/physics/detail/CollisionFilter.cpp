/*
 * Decides which collision objects Bullet may pair. The state is a matrix with one row of layer
 * bits per layer, kept symmetric, and a set of ignored collider id pairs. BroadphaseCallback first
 * compares the layer bits of the two proxies, then ShouldPair describes each owner as a Side,
 * rejects combinations that can report nothing, and looks for one pair of colliders that
 * interacts.
 */
#include "engine/physics/detail/CollisionFilter.h"

#include <bit>

namespace engine::detail {

namespace {

// MayTouch tests only for Static and Dynamic; Kinematic and Controller are treated alike there.
enum class Motion : std::uint8_t
{
    Static,
    Kinematic,
    Dynamic,
    Controller,
};

// One side of a candidate pair: a standalone collider, or a body with its compound of colliders.
struct Side
{
    const BodyRecord* body = nullptr;
    // Null for a body's compound. When set, it is the only collider on this side, even if `body`
    // is set too.
    const ColliderRecord* single = nullptr;
    Motion motion = Motion::Static;
    bool trigger = false;
    bool detect = true;
};

Side Describe(const PhysicsOwner& owner)
{
    Side side;
    if (owner.kind == OwnerKind::Body) {
        side.body = static_cast<const BodyRecord*>(&owner);
        side.motion = side.body->kinematic ? Motion::Kinematic : Motion::Dynamic;
        side.detect = side.body->detectCollisions;
        return side;
    }
    side.single = static_cast<const ColliderRecord*>(&owner);
    side.body = side.single->body;
    side.trigger = side.single->trigger;
    side.detect = side.body == nullptr || side.body->detectCollisions;
    // A controller keeps its own motion even when it has a body, so this test comes first.
    if (side.single->controller != nullptr)
        side.motion = Motion::Controller;
    else if (side.body != nullptr)
        side.motion = Motion::Kinematic; // moves with its body, outside the body's dynamics
    return side;
}

// Whether the two sides may report anything at all, whatever their layers.
bool MayTouch(const Side& s0, const Side& s1)
{
    // Colliders of one body, such as its compound and its own trigger, never pair with each other.
    if (s0.body != nullptr && s0.body == s1.body) return false;
    if (!s0.detect || !s1.detect) return false;
    if (s0.motion == Motion::Static && s1.motion == Motion::Static) return false;
    bool solid = !s0.trigger && !s1.trigger;
    // With a trigger on either side, anything left may touch; two solids need a dynamic one
    // between them. Broadphase relies on this when it does not search the trees of non-dynamic
    // solids against each other.
    return !solid || s0.motion == Motion::Dynamic || s1.motion == Motion::Dynamic;
}

} // namespace

CollisionFilter::CollisionFilter()
{
    for (std::uint32_t& row : m_layerMatrix)
        row = ~0u;
}

bool CollisionFilter::SetLayersCollide(int layer1, int layer2, bool collide)
{
    if (LayersCollide(layer1, layer2) == collide) return false;
    if (collide) {
        // Both rows are written because LayersMeeting reads only the row of the layer it starts
        // from. For layers 3 and 5, row 3 gets bit 5 and row 5 gets bit 3.
        m_layerMatrix[layer1] |= 1u << layer2;
        m_layerMatrix[layer2] |= 1u << layer1;
    } else {
        m_layerMatrix[layer1] &= ~(1u << layer2);
        m_layerMatrix[layer2] &= ~(1u << layer1);
    }
    return true;
}

bool CollisionFilter::Ignored(std::int32_t id1, std::int32_t id2) const
{
    return !m_ignoredPairs.empty() && m_ignoredPairs.count(PairKey(id1, id2)) != 0;
}

bool CollisionFilter::SetIgnored(std::int32_t id1, std::int32_t id2, bool ignore)
{
    std::uint64_t key = PairKey(id1, id2);
    // True only if the set changed: ignoring a pair twice, or restoring one that was not ignored,
    // gives false.
    return ignore ? m_ignoredPairs.insert(key).second : m_ignoredPairs.erase(key) != 0;
}

void CollisionFilter::Forget(std::int32_t id)
{
    if (m_ignoredPairs.empty()) return;
    std::uint32_t key = static_cast<std::uint32_t>(id);
    std::erase_if(m_ignoredPairs, [key](std::uint64_t pair) {
        // The key holds one id in each half, and the forgotten id may be in either, so the whole
        // set is scanned.
        return static_cast<std::uint32_t>(pair >> 32) == key || static_cast<std::uint32_t>(pair) == key;
    });
}

std::uint32_t CollisionFilter::LayersMeeting(std::uint32_t layers) const
{
    std::uint32_t meeting = 0;
    // Each round takes the lowest set bit and then clears it: 10 (binary 1010) reads row 1,
    // becomes 8, reads row 3 and ends at 0.
    for (; layers != 0; layers &= layers - 1)
        meeting |= m_layerMatrix[std::countr_zero(layers)];
    return meeting;
}

std::uint32_t CollisionFilter::LayersOf(const PhysicsOwner& owner)
{
    if (owner.kind == OwnerKind::Collider) return 1u << static_cast<const ColliderRecord&>(owner).layer;
    std::uint32_t layers = 0;
    // Children on layers 0 and 3 give 1 | 8 = 9; a body without children gives 0.
    for (const ColliderRecord* child : static_cast<const BodyRecord&>(owner).children)
        layers |= 1u << child->layer;
    return layers;
}

bool CollisionFilter::IsKinematicBody(const btCollisionObject& object)
{
    // The type check matters because the separate object of a collider can be kinematic as well.
    return object.getInternalType() == btCollisionObject::CO_RIGID_BODY && object.isKinematicObject();
}

bool CollisionFilter::IsNonDynamicSolid(const btCollisionObject& object)
{
    // A body's own colliders are solid (its triggers have objects of their own); a collider of its own
    // is static without a body, kinematic with a body or a controller.
    return object.isStaticOrKinematicObject() && object.hasContactResponse();
}

bool CollisionFilter::CollidersInteract(const ColliderRecord& a, const ColliderRecord& b) const
{
    return LayersCollide(a.layer, b.layer) && !Ignored(a.id, b.id);
}

bool CollisionFilter::ShouldPair(const PhysicsOwner* owner0, const PhysicsOwner* owner1) const
{
    if (owner0 == nullptr || owner1 == nullptr) return false;
    Side s0 = Describe(*owner0);
    Side s1 = Describe(*owner1);
    if (!MayTouch(s0, s1)) return false;
    // A body pairs when any of its colliders interacts with any on the other side.
    auto interactsWithOther = [&](const ColliderRecord& c0) {
        if (s1.single != nullptr) return CollidersInteract(c0, *s1.single);
        for (const ColliderRecord* c1 : s1.body->children)
            if (CollidersInteract(c0, *c1)) return true;
        return false;
    };
    // `single` is tested before `body`, since a trigger attached to a body has both and must not
    // stand for the body's other colliders. Without `single`, Describe has set `body`, so its
    // children can be read.
    if (s0.single != nullptr) return interactsWithOther(*s0.single);
    for (const ColliderRecord* c0 : s0.body->children)
        if (interactsWithOther(*c0)) return true;
    return false;
}

bool CollisionFilter::BroadphaseCallback::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                                                  btBroadphaseProxy* proxy1) const
{
    // A quick rejection on the union of each side's layers. Passing it is not enough: the layers
    // that meet may belong to colliders that are ignored, so ShouldPair still checks them one by
    // one.
    if ((ProxyLayers(*proxy0) & filter.LayersMeeting(ProxyLayers(*proxy1))) == 0) return false;
    auto* object0 = static_cast<btCollisionObject*>(proxy0->m_clientObject);
    auto* object1 = static_cast<btCollisionObject*>(proxy1->m_clientObject);
    if (object0 == nullptr || object1 == nullptr) return false;
    return filter.ShouldPair(static_cast<const PhysicsOwner*>(object0->getUserPointer()),
                             static_cast<const PhysicsOwner*>(object1->getUserPointer()));
}

} // namespace engine::detail
