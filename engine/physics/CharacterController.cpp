#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ConvexSweep.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/physics/detail/ShapeGeometry.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

using detail::ColliderRecord;
using detail::FromBt;
using detail::ToBt;

// Distance kept from what a sweep hits, on top of the skin.
constexpr float BACK_OFF = 1e-3f;
constexpr int SLIDE_ITERATIONS = 4;
constexpr int RECOVER_ITERATIONS = 3;
constexpr int MAX_HITS = 16;
constexpr float MIN_SKIN_WIDTH = 1e-4f;
// Sweeps and slides shorter than these do not move.
constexpr float MIN_SWEEP = 1e-7f;
constexpr float MIN_SLIDE = 1e-6f;
constexpr float MIN_HORIZONTAL2 = 1e-12f;
constexpr float MIN_FLAT2 = 1e-8f;
// A surface the move leaves, or slides along within this, does not stop a sweep.
constexpr float LEAVING = -1e-5f;
// Walkable: a normal that points up at all, and no steeper than the slope limit (with this slack).
constexpr float WALKABLE_MIN_UP = 1e-3f;
constexpr float SLOPE_SLACK = 1e-4f;
// Overlaps shallower than this are not pushed out of.
constexpr float MIN_PENETRATION = 1e-4f;
// A walker keeps to ground this much further down than its step offset or its slope allows, which
// covers the distance every sweep stops short of what it hits.
constexpr float GROUND_PROBE = 10.0f * BACK_OFF;
// Walking down a slope follows it no steeper than this, whatever the slope limit.
constexpr float MAX_FOLLOWED_SLOPE = 80.0f;
// The colliders a move may meet are searched for once; more than this many search the world each time.
constexpr int MAX_NEARBY = 64;

struct SweepResult
{
    bool hit = false;
    float travel = 0.0f;   // how far the capsule goes: to the contact, less the back-off
    float distance = 0.0f; // where along the sweep the contact is
    Vector3 point;
    Vector3 normal;
    ColliderRecord* record = nullptr;
};

// What the controller collides with: solid colliders that interact with it, never itself.
bool Blocks(const detail::CollisionFilter& filter, const ColliderRecord& self, const ColliderRecord& other)
{
    if (&other == &self || other.trigger) return false;
    if (other.body != nullptr && !other.body->detectCollisions) return false;
    return filter.CollidersInteract(self, other);
}

bool BlocksProxy(const detail::CollisionFilter& filter, const ColliderRecord& self,
                 const btBroadphaseProxy* proxy)
{
    if ((detail::CollisionFilter::ProxyLayers(*proxy) & filter.LayersMeeting(1u << self.layer)) == 0)
        return false;
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == nullptr || object == self.object.get()) return false;
    auto* owner = static_cast<const detail::PhysicsOwner*>(object->getUserPointer());
    if (owner == nullptr) return false;
    if (owner->kind == detail::OwnerKind::Collider)
        return Blocks(filter, self, *static_cast<const ColliderRecord*>(owner));
    // A body only when one of its colliders blocks: Bullet tests every child of a body it lets through,
    // and a body the capsule overlaps without colliding with it (the character's own bones, say) sends
    // each of those tests through its costly penetration solver, for results that are then dropped.
    const auto& body = *static_cast<const detail::BodyRecord*>(owner);
    if (!body.detectCollisions) return false;
    return std::any_of(body.children.begin(), body.children.end(),
                       [&](const ColliderRecord* child) { return Blocks(filter, self, *child); });
}

// The nearest blocking surface a sweep of the capsule meets, moving against it.
struct ControllerSweep final : btCollisionWorld::ConvexResultCallback
{
    ControllerSweep(const detail::CollisionFilter& filterValue, const ColliderRecord& selfValue,
                    const btVector3& directionValue)
        : filter(filterValue), self(selfValue), direction(directionValue)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return BlocksProxy(filter, self, proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* record = detail::ResolveCollider(result.m_hitCollisionObject, child);
        if (record == nullptr || !Blocks(filter, self, *record)) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal;
        if (normal.dot(direction) >= LEAVING) return m_closestHitFraction;
        if (result.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = result.m_hitFraction;
            found = true;
            hitRecord = record;
            hitNormal = normal.normalized();
            hitPoint = result.m_hitPointLocal;
        }
        return m_closestHitFraction;
    }

    const detail::CollisionFilter& filter;
    const ColliderRecord& self;
    btVector3 direction;
    bool found = false;
    ColliderRecord* hitRecord = nullptr;
    btVector3 hitNormal;
    btVector3 hitPoint;
};

// The deepest overlap of the capsule with what blocks it, and the way out of it.
struct ControllerContacts final : btCollisionWorld::ContactResultCallback
{
    ControllerContacts(const detail::CollisionFilter& filterValue, const ColliderRecord& selfValue,
                       const btCollisionObject& probeValue)
        : filter(filterValue), self(selfValue), probe(probeValue)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return BlocksProxy(filter, self, proxy); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                             const btCollisionObjectWrapper* wrapper1, int, int) override
    {
        bool probeFirst = wrapper0->getCollisionObject() == &probe;
        const btCollisionObjectWrapper* other = probeFirst ? wrapper1 : wrapper0;
        ColliderRecord* record = detail::ResolveCollider(other->getCollisionObject(), other->m_index);
        if (record == nullptr || !Blocks(filter, self, *record)) return 0;
        float depth = -point.getDistance();
        if (depth > deepest) {
            deepest = depth;
            // Bullet's normal points from body 1 to body 0: out of the other shape when the probe is body 0.
            push = probeFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        }
        return 0;
    }

    const detail::CollisionFilter& filter;
    const ColliderRecord& self;
    const btCollisionObject& probe;
    float deepest = MIN_PENETRATION;
    btVector3 push = btVector3(0, 0, 0);
};

// The colliders that block the capsule within reach of a whole move, from one broadphase search: the
// move's sweeps and overlap tests go through these alone instead of searching Bullet's tree each time
// (a crowd's moves would each walk it four times or more). Each comes with the bounds of its shape
// itself, tighter than its broadphase bounds (grown by Bullet's contact threshold): a walker stands a
// back-off above the ground, so its sweeps up and sideways pass the ground by without testing it.
struct Nearby final : btBroadphaseAabbCallback
{
    Nearby(const detail::CollisionFilter& filterValue, const ColliderRecord& selfValue)
        : filter(filterValue), self(selfValue)
    {
    }

    bool process(const btBroadphaseProxy* proxy) override
    {
        if (!BlocksProxy(filter, self, proxy)) return true;
        if (count == MAX_NEARBY) {
            complete = false;
            return false;
        }
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto index = static_cast<std::size_t>(count++);
        objects[index] = object;
        object->getCollisionShape()->getAabb(object->getWorldTransform(), shapeMin[index], shapeMax[index]);
        return true;
    }

    // The sweep or overlap test with these bounds may meet the object at `index`.
    bool MayMeet(const btVector3& min, const btVector3& max, int index) const
    {
        auto i = static_cast<std::size_t>(index);
        return TestAabbAgainstAabb2(min, max, shapeMin[i], shapeMax[i]);
    }

    // Within the searched bounds, and every blocking collider in them listed.
    bool Covers(const btVector3& min, const btVector3& max) const
    {
        return complete && searched && min.x() >= reachMin.x() && min.y() >= reachMin.y() &&
               min.z() >= reachMin.z() && max.x() <= reachMax.x() && max.y() <= reachMax.y() &&
               max.z() <= reachMax.z();
    }

    const detail::CollisionFilter& filter;
    const ColliderRecord& self;
    std::array<btCollisionObject*, MAX_NEARBY> objects{};
    std::array<btVector3, MAX_NEARBY> shapeMin;
    std::array<btVector3, MAX_NEARBY> shapeMax;
    int count = 0;
    bool complete = true;
    bool searched = false;
    btVector3 reachMin;
    btVector3 reachMax;
};

struct PendingHit
{
    Ref<Collider> collider;
    Vector3 point;
    Vector3 normal;
};

// Where one attempt at the move ended and what it touched.
struct Attempt
{
    Vector3 position;
    CollisionFlags flags = CollisionFlags::None;
    bool steepLanding = false; // it came down on a slope it may not stand on
};

float Radians(float degrees)
{
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

// One call of Move: up (jump and step lift), sideways with sliding, then down (gravity and the step
// back down), in sweeps of the capsule grown by the skin; every collider met is kept once for the
// reports. A controller that stood on the ground and walks (sideways, not up) keeps to the ground: the
// way down goes on to walkable ground as far as it may have dropped away under the walk (a step down
// of up to the step offset, or the slope limit over the walked length, whichever is more).
class ControllerMove
{
public:
    ControllerMove(detail::PhysicsWorldImpl& world, ColliderRecord& record, const Vector3& motion,
                   bool wasGrounded)
        : m_world(world), m_filter(world.filter()), m_record(record), m_controller(*record.controller),
          m_vertical(motion.y), m_horizontal(motion.x, 0.0f, motion.z),
          m_slopeCos(std::cos(Radians(std::clamp(m_controller.slopeLimit(), 0.0f, 180.0f)))),
          m_groundReach(wasGrounded && m_vertical <= 0.0f && sideways() ? GroundReach() : 0.0f),
          m_nearby(m_filter, record)
    {
    }

    // Finds what blocks the capsule anywhere the move from `position` may take it: sideways and up or
    // down (a slide along a slope) by the walk's length, up by the rise and the step lift, down by the
    // fall, the step and the ground reach, and out of overlaps by up to the capsule's radius.
    void SearchNearby(const Vector3& position)
    {
        float walk = m_horizontal.magnitude();
        float recover = std::max(m_controller.radius(), MIN_SKIN_WIDTH);
        float step = m_controller.stepOffset();
        btVector3 min, max;
        m_record.sweepShape->getAabb(btTransform(btQuaternion::getIdentity(), ToBt(position)), min, max);
        float side = walk + recover;
        min -= btVector3(side, walk + recover + std::max(-m_vertical, 0.0f) + step + m_groundReach, side);
        max += btVector3(side, walk + recover + std::max(m_vertical, 0.0f) + step, side);
        m_nearby.reachMin = min;
        m_nearby.reachMax = max;
        m_nearby.searched = true;
        m_world.broadphase().AabbTest(min, max, m_nearby, m_filter.LayersMeeting(1u << m_record.layer));
    }

    bool sideways() const { return m_horizontal.sqrMagnitude() > MIN_HORIZONTAL2; }

    // Pushes the capsule out of what it overlaps (something moved into it).
    void Recover(Vector3& position)
    {
        btCollisionObject probe;
        probe.setCollisionShape(m_record.shape.get());
        for (int iteration = 0; iteration < RECOVER_ITERATIONS; ++iteration) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
            ControllerContacts contacts(m_filter, m_record, probe);
            btVector3 min, max;
            m_record.shape->getAabb(probe.getWorldTransform(), min, max);
            if (m_nearby.Covers(min, max)) {
                for (int i = 0; i < m_nearby.count; ++i)
                    if (m_nearby.MayMeet(min, max, i))
                        m_world.collisionWorld().contactPairTest(
                            &probe, m_nearby.objects[static_cast<std::size_t>(i)], contacts);
            } else {
                m_world.collisionWorld().contactTest(&probe, contacts);
            }
            if (contacts.push.isZero()) return;
            position += FromBt(contacts.push) * (contacts.deepest + BACK_OFF);
        }
    }

    Attempt Try(const Vector3& origin, float stepUp)
    {
        Attempt attempt;
        attempt.position = origin;
        float stepLift = Lift(attempt, stepUp);
        Slide(attempt);
        Drop(attempt, stepLift);
        return attempt;
    }

    int hitCount() const { return m_hitCount; }
    const PendingHit& hit(int index) const { return m_hits[static_cast<std::size_t>(index)]; }

private:
    bool Walkable(const Vector3& normal) const
    {
        return normal.y > WALKABLE_MIN_UP && normal.y >= m_slopeCos - SLOPE_SLACK;
    }

    // How far the ground under a walker may have dropped away over this move.
    float GroundReach() const
    {
        float slope = std::clamp(m_controller.slopeLimit(), 0.0f, MAX_FOLLOWED_SLOPE);
        float slopeDrop = m_horizontal.magnitude() * std::tan(Radians(slope));
        return std::max(m_controller.stepOffset(), slopeDrop) + GROUND_PROBE;
    }

    // Rises by the jump and the step lift; answers how much of the rise was the step lift.
    float Lift(Attempt& attempt, float stepUp)
    {
        float rise = std::max(m_vertical, 0.0f);
        float amount = rise + stepUp;
        if (amount <= 0.0f) return 0.0f;
        SweepResult result = Sweep(attempt.position, Vector3::up() * amount);
        attempt.position += Vector3::up() * result.travel;
        if (result.hit) Remember(result);
        if (result.hit && rise > 0.0f && result.travel < rise) attempt.flags |= CollisionFlags::Above;
        return std::max(0.0f, result.travel - rise);
    }

    // Moves sideways, sliding along walkable surfaces and along walls (never up a wall).
    void Slide(Attempt& attempt)
    {
        Vector3 remaining = m_horizontal;
        for (int i = 0; i < SLIDE_ITERATIONS; ++i) {
            float length = remaining.magnitude();
            if (length < MIN_SLIDE) return;
            SweepResult result = Sweep(attempt.position, remaining);
            attempt.position += remaining * (result.travel / length);
            if (!result.hit) return;
            Remember(result);
            Vector3 left = remaining * (1.0f - result.travel / length);
            if (Walkable(result.normal)) {
                remaining = left - result.normal * Vector3::Dot(left, result.normal);
            } else {
                attempt.flags |= CollisionFlags::Sides;
                Vector3 flat(result.normal.x, 0.0f, result.normal.z);
                if (flat.sqrMagnitude() < MIN_FLAT2) flat = -Vector3(left.x, 0.0f, left.z).normalized();
                flat = flat.normalized();
                remaining = left - flat * Vector3::Dot(left, flat);
                remaining.y = std::min(remaining.y, 0.0f);
            }
            if (Vector3::Dot(remaining, m_horizontal) <= 0.0f) return;
        }
    }

    // Comes down by the fall and by the step lift taken on the way up; a walker goes on down to
    // walkable ground within its reach. Ground further down (a ledge), or too steep to stand on past
    // the move's own way down, leaves it at the end of that way, in the air, and is not met. One sweep
    // covers both.
    void Drop(Attempt& attempt, float stepLift)
    {
        float amount = std::max(-m_vertical, 0.0f) + stepLift;
        if (amount + m_groundReach <= 0.0f) return;
        SweepResult result = Sweep(attempt.position, -Vector3::up() * (amount + m_groundReach));
        bool onTheWay = result.hit && result.distance <= amount;
        if (onTheWay || (result.hit && Walkable(result.normal))) {
            Remember(result);
            attempt.position -= Vector3::up() * result.travel;
            attempt.flags |= CollisionFlags::Below;
            if (!Walkable(result.normal)) attempt.steepLanding = true;
            return;
        }
        attempt.position -= Vector3::up() * amount;
    }

    SweepResult Sweep(const Vector3& position, const Vector3& delta)
    {
        SweepResult result;
        float length = delta.magnitude();
        if (length < MIN_SWEEP) return result;
        btVector3 direction = ToBt(delta / length);
        btTransform from(btQuaternion::getIdentity(), ToBt(position));
        btTransform to(btQuaternion::getIdentity(), ToBt(position + delta));
        ControllerSweep sweep(m_filter, m_record, direction);
        btConvexShape& shape = *m_record.sweepShape;
        btVector3 min, max, toMin, toMax;
        shape.getAabb(from, min, max);
        shape.getAabb(to, toMin, toMax);
        min.setMin(toMin);
        max.setMax(toMax);
        if (m_nearby.Covers(min, max)) {
            // As the world's sweep tests each object its search finds (less what it cannot reach).
            for (int i = 0; i < m_nearby.count && sweep.m_closestHitFraction > 0.0f; ++i) {
                if (!m_nearby.MayMeet(min, max, i)) continue;
                btCollisionObject& other = *m_nearby.objects[static_cast<std::size_t>(i)];
                detail::SweepAgainst(shape, from, to, other, sweep);
            }
        } else {
            m_world.collisionWorld().convexSweepTest(&shape, from, to, sweep, 0.0f);
        }
        if (!sweep.found) {
            result.travel = length;
            return result;
        }
        result.hit = true;
        result.distance = sweep.m_closestHitFraction * length;
        result.travel = std::max(0.0f, result.distance - BACK_OFF);
        result.point = FromBt(sweep.hitPoint);
        result.normal = FromBt(sweep.hitNormal);
        result.record = sweep.hitRecord;
        return result;
    }

    void Remember(const SweepResult& result)
    {
        Collider* collider = result.record->collider;
        for (int i = 0; i < m_hitCount; ++i)
            if (m_hits[static_cast<std::size_t>(i)].collider.unsafeGet() == collider) return;
        if (m_hitCount < MAX_HITS)
            m_hits[static_cast<std::size_t>(m_hitCount++)] =
                PendingHit{Ref<Collider>(collider), result.point, result.normal};
    }

    detail::PhysicsWorldImpl& m_world;
    const detail::CollisionFilter& m_filter;
    ColliderRecord& m_record;
    const CharacterController& m_controller;
    const float m_vertical;
    const Vector3 m_horizontal;
    const float m_slopeCos;
    const float m_groundReach; // 0: the move does not keep to the ground
    std::array<PendingHit, MAX_HITS> m_hits;
    int m_hitCount = 0;
    Nearby m_nearby;
};

// Puts the capsule where the move ended: the transform, then the world catches up with it (the
// capsule and whatever moved with it below its transform).
void Place(detail::PhysicsWorldImpl& world, ColliderRecord& record, const Vector3& displacement)
{
    Transform& transform = *record.transform;
    transform.SetPosition(transform.position() + displacement);
    world.PrepareQuery();
}

// Some component on the object has its own OnControllerHit.
bool HearsControllerHits(const GameObject& object)
{
    return (object.componentHooks() & HOOK_CONTROLLER_HIT) != 0;
}

// Tells the controller's scripts about each collider met, once each, while the controller and what it
// met live.
void ReportHits(detail::PhysicsWorldImpl& world, CharacterController& controller, const ControllerMove& move,
                const Vector3& motion)
{
    if (move.hitCount() == 0 || !HearsControllerHits(*controller.gameObject())) return;
    float moveLength = motion.magnitude();
    Vector3 moveDirection = moveLength > 0.0f ? motion / moveLength : Vector3::zero();
    Ref<CharacterController> self(&controller);
    for (int i = 0; i < move.hitCount() && self; ++i) {
        const PendingHit& pending = move.hit(i);
        Collider* other = pending.collider.get();
        if (other == nullptr) continue;
        ControllerColliderHit hit;
        hit.controller = &controller;
        hit.collider = other;
        hit.rigidbody = other->attachedRigidbody();
        hit.gameObject = other->gameObject();
        hit.transform = other->transform();
        hit.point = pending.point;
        hit.normal = pending.normal;
        hit.moveDirection = moveDirection;
        hit.moveLength = moveLength;
        Ref<Rigidbody> body(hit.rigidbody);
        const Ref<Collider>& met = pending.collider;
        detail::ScriptCalls::Receivers receivers(world.scriptCalls(), controller.gameObject());
        receivers.InvokeAll(
            "OnControllerHit", [&hit](Behaviour& behaviour) { behaviour.OnControllerHit(hit); },
            [&] { return self && met && (body.isUnset() || body); });
    }
}

} // namespace

CollisionFlags CharacterController::Move(const Vector3& motion)
{
    if (m_record == nullptr) {
        Debug::LogWarning("CharacterController.Move called on inactive controller '" +
                          (gameObject() != nullptr ? gameObject()->name() : std::string("?")) + "'");
        return CollisionFlags::None;
    }
    detail::PhysicsWorldImpl& world = *m_record->world;
    ColliderRecord& record = *m_record;
    world.PrepareQuery();
    if (motion.magnitude() < m_minMoveDistance) {
        m_velocity = Vector3::zero();
        m_collisionFlags = CollisionFlags::None;
        return CollisionFlags::None;
    }

    ControllerMove move(world, record, motion, m_isGrounded);
    const Vector3 start = FromBt(detail::ColliderWorldPose(record).getOrigin());
    Vector3 origin = start;
    move.SearchNearby(start);
    move.Recover(origin);
    float step = move.sideways() ? m_stepOffset : 0.0f;
    Attempt attempt = move.Try(origin, step);
    if (attempt.steepLanding && step > 0.0f) {
        // The step lift put the capsule on a slope it may not climb: move again without it.
        attempt = move.Try(origin, 0.0f);
    }

    Vector3 displacement = attempt.position - start;
    Place(world, record, displacement);
    m_collisionFlags = attempt.flags;
    m_isGrounded = HasFlag(attempt.flags, CollisionFlags::Below);
    float dt = Time::deltaTime();
    m_velocity = dt > 0.0f ? displacement / dt : Vector3::zero();

    CollisionFlags flags = attempt.flags;
    ReportHits(world, *this, move, motion); // may destroy this controller
    return flags;
}

// ---- shape settings ----------------------------------------------------------------------------

void CharacterController::SetCenter(const Vector3& center)
{
    m_center = center;
    ShapeChanged();
}

void CharacterController::SetRadius(float radius)
{
    m_radius = std::fabs(radius);
    ShapeChanged();
}

void CharacterController::SetHeight(float height)
{
    m_height = std::fabs(height);
    ShapeChanged();
}

void CharacterController::SetSlopeLimit(float degrees)
{
    m_slopeLimit = std::clamp(degrees, 0.0f, 180.0f);
}

void CharacterController::SetStepOffset(float offset)
{
    m_stepOffset = std::max(0.0f, offset);
}

void CharacterController::SetSkinWidth(float width)
{
    m_skinWidth = std::max(MIN_SKIN_WIDTH, width);
    ShapeChanged();
}

void CharacterController::SetMinMoveDistance(float distance)
{
    m_minMoveDistance = std::max(0.0f, distance);
}

void CharacterController::WorldSegment(Vector3& bottom, Vector3& top, float& radius) const
{
    Vector3 scale = detail::AbsScale(*transform());
    radius = m_radius * std::max(scale.x, scale.z);
    float half = std::max(0.0f, m_height * scale.y * 0.5f - radius);
    Vector3 center = transform()->TransformPoint(m_center);
    bottom = center - Vector3::up() * half;
    top = center + Vector3::up() * half;
}

Vector3 CharacterController::ClosestPoint(const Vector3& position) const
{
    Vector3 a, b;
    float radius = 0.0f;
    WorldSegment(a, b, radius);
    return detail::ClosestOnCapsule(a, b, radius, position);
}

void CharacterController::VisitFields(FieldVisitor& visitor)
{
    Collider::VisitFields(visitor);
    Field(visitor, "center", m_center);
    Field(visitor, "radius", m_radius);
    Field(visitor, "height", m_height);
    Field(visitor, "slopeLimit", m_slopeLimit);
    Field(visitor, "stepOffset", m_stepOffset);
    Field(visitor, "skinWidth", m_skinWidth);
    Field(visitor, "minMoveDistance", m_minMoveDistance);
}

} // namespace engine
