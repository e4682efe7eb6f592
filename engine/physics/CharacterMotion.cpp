/*
 * Moves an upright capsule through the physics world by sweeping its shape, then tells scripts
 * what it hit. CharacterController::Move hands over to PhysicsWorldImpl::MoveController, which
 * first pushes the capsule out of overlaps, then sweeps up, sideways and down, and writes the
 * result to the transform, the collision object and the controller. A Mover lives for one such
 * call and gathers the colliders its sweeps meet. Scripts run last, once the new state is stored,
 * because they may destroy the controller.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

namespace detail {

namespace {

// Distance kept from what a sweep hits, on top of the skin.
constexpr float BACK_OFF = 1e-3f;
// What is left of the sideways motion after this many sweeps is dropped, which bounds the cost in
// tight corners.
constexpr int SLIDE_ITERATIONS = 4;
// Colliders beyond this number still stop the capsule but are not reported to scripts.
constexpr int MAX_HITS = 16;

// Without a hit, travel is the full length asked for, or 0 when the sweep was too short to run,
// and record stays null.
struct SweepResult
{
    bool hit = false;
    float travel = 0.0f;
    Vector3 point;
    Vector3 normal;
    ColliderRecord* record = nullptr;
};

// What the controller collides with: solid colliders that interact with it, never itself.
bool Blocks(const PhysicsWorldImpl& impl, const ColliderRecord& self, const ColliderRecord& other)
{
    if (&other == &self || other.trigger) return false;
    if (other.body != nullptr && !other.body->detectCollisions) return false;
    return impl.CollidersInteract(self, other);
}

// Coarse test made before any shape is examined. A body can carry several colliders and the one
// touched is not known yet, so here only its detectCollisions counts; the callbacks resolve the
// exact collider afterwards and apply Blocks to it.
bool BlocksProxy(const PhysicsWorldImpl& impl, const ColliderRecord& self, const btBroadphaseProxy* proxy)
{
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == nullptr || object == self.object.get()) return false;
    auto* owner = static_cast<const PhysicsOwner*>(object->getUserPointer());
    if (owner == nullptr) return false;
    if (owner->kind == OwnerKind::Collider)
        return Blocks(impl, self, *static_cast<const ColliderRecord*>(owner));
    return static_cast<const BodyRecord*>(owner)->detectCollisions;
}

// Keeps the nearest hit that opposes the motion. Overriding needsCollision replaces Bullet's own
// group and mask test with the engine's rules.
struct ControllerSweep final : btCollisionWorld::ConvexResultCallback
{
    ControllerSweep(const PhysicsWorldImpl& implValue, const ColliderRecord& selfValue,
                    const btVector3& directionValue)
        : impl(implValue), self(selfValue), direction(directionValue)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return BlocksProxy(impl, self, proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        // For a compound shape Bullet passes the child's index in m_triangleIndex. A plain shape
        // has no shape info, hence -1.
        int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* record = PhysicsWorldImpl::Resolve(result.m_hitCollisionObject, child);
        // Returning the fraction unchanged ignores this hit without shortening the sweep, so
        // colliders behind it can still be found.
        if (record == nullptr || !Blocks(impl, self, *record)) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal;
        // A surface the move leaves (or slides along) does not stop it.
        if (normal.dot(direction) >= -1e-5f) return m_closestHitFraction;
        if (result.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = result.m_hitFraction;
            found = true;
            hitRecord = record;
            hitNormal = normal.normalized();
            // Despite its name, this point is in world space for a world sweep, unlike the normal,
            // so it needs no conversion.
            hitPoint = result.m_hitPointLocal;
        }
        return m_closestHitFraction;
    }

    const PhysicsWorldImpl& impl;
    const ColliderRecord& self;
    btVector3 direction;
    bool found = false;
    ColliderRecord* hitRecord = nullptr;
    btVector3 hitNormal;
    btVector3 hitPoint;
};

// Finds the deepest overlap of the probe and the direction that leads out of it.
struct ControllerContacts final : btCollisionWorld::ContactResultCallback
{
    ControllerContacts(const PhysicsWorldImpl& implValue, const ColliderRecord& selfValue,
                       const btCollisionObject& probeValue)
        : impl(implValue), self(selfValue), probe(probeValue)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return BlocksProxy(impl, self, proxy); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                             const btCollisionObjectWrapper* wrapper1, int, int) override
    {
        bool probeFirst = wrapper0->getCollisionObject() == &probe;
        const btCollisionObjectWrapper* other = probeFirst ? wrapper1 : wrapper0;
        ColliderRecord* record = PhysicsWorldImpl::Resolve(other->getCollisionObject(), other->m_index);
        if (record == nullptr || !Blocks(impl, self, *record)) return 0;
        // Bullet reports overlap as a negative distance: -0.05 becomes a depth of 0.05.
        float depth = -point.getDistance();
        if (depth > deepest) {
            deepest = depth;
            // Bullet's normal points from body 1 to body 0: out of the other shape when the probe is body 0.
            push = probeFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        }
        return 0;
    }

    const PhysicsWorldImpl& impl;
    const ColliderRecord& self;
    const btCollisionObject& probe;
    // Starting above zero makes overlaps of up to 0.0001 count as none: push then stays exactly
    // zero, which is what ends Recover.
    float deepest = 1e-4f;
    btVector3 push = btVector3(0, 0, 0);
};

// Holds a Ref rather than a bare pointer because a script told of an earlier hit may destroy this
// collider before its turn comes.
struct PendingHit
{
    Ref<Collider> collider;
    Vector3 point;
    Vector3 normal;
};

class Mover
{
public:
    Mover(PhysicsWorldImpl& impl, ColliderRecord& record) : m_impl(impl), m_record(record) {}

    // Answers how far the capsule can go along delta, without moving it; the caller applies
    // travel. Both poses have identity rotation, so the capsule stays upright. A hit is also
    // recorded for the later reports.
    SweepResult Sweep(const Vector3& position, const Vector3& delta)
    {
        SweepResult result;
        float length = delta.magnitude();
        // Leaves before the division below, which needs a length that is not zero.
        if (length < 1e-7f) return result;
        btVector3 direction = ToBt(delta / length);
        btTransform from(btQuaternion::getIdentity(), ToBt(position));
        btTransform to(btQuaternion::getIdentity(), ToBt(position + delta));
        ControllerSweep sweep(m_impl, m_record, direction);
        m_impl.world.convexSweepTest(m_record.sweepShape.get(), from, to, sweep, 0.0f);
        if (!sweep.found) {
            result.travel = length;
            return result;
        }
        result.hit = true;
        // Stops 0.001 short of the surface so that the next sweep does not start in contact. A
        // sweep of 2 units hit at fraction 0.5 travels 0.999; a hit closer than 0.001 gives 0,
        // never a step backwards.
        result.travel = std::max(0.0f, sweep.m_closestHitFraction * length - BACK_OFF);
        result.point = FromBt(sweep.hitPoint);
        result.normal = FromBt(sweep.hitNormal);
        result.record = sweep.hitRecord;
        Record(result);
        return result;
    }

    // Pushes the capsule out of what it overlaps (something moved into it).
    void Recover(Vector3& position)
    {
        btCollisionObject& probe = m_impl.probe;
        // Each pass resolves just the deepest contact, so a corner can need several. A depth of
        // 0.05 moves the capsule 0.051. After three passes the move goes on from wherever the
        // capsule is.
        for (int iteration = 0; iteration < 3; ++iteration) {
            probe.setCollisionShape(m_record.shape.get());
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
            ControllerContacts contacts(m_impl, m_record, probe);
            m_impl.world.contactTest(&probe, contacts);
            // The probe belongs to the world and outlives this call, so it must not keep pointing
            // at this collider's shape.
            probe.setCollisionShape(nullptr);
            if (contacts.push.isZero()) return;
            position += FromBt(contacts.push) * (contacts.deepest + BACK_OFF);
        }
    }

    // The first hit on a collider wins: later ones keep neither their point nor their normal.
    void Record(const SweepResult& result)
    {
        if (result.record == nullptr) return;
        Collider* collider = result.record->collider;
        for (int i = 0; i < m_hitCount; ++i)
            if (m_hits[static_cast<std::size_t>(i)].collider.unsafeGet() == collider) return;
        if (m_hitCount < MAX_HITS)
            m_hits[static_cast<std::size_t>(m_hitCount++)] =
                PendingHit{Ref<Collider>(collider), result.point, result.normal};
    }

    int hitCount() const { return m_hitCount; }
    const PendingHit& hit(int index) const { return m_hits[static_cast<std::size_t>(index)]; }

private:
    PhysicsWorldImpl& m_impl;
    ColliderRecord& m_record;
    std::array<PendingHit, MAX_HITS> m_hits;
    int m_hitCount = 0;
};

} // namespace

CollisionFlags PhysicsWorldImpl::MoveController(ColliderRecord& record, const Vector3& motion)
{
    CompleteBatch();
    CharacterController& controller = *record.controller;
    Sync(false);
    // The whole vector is measured, falls included, and a move of exactly the minimum still runs.
    if (motion.magnitude() < controller.minMoveDistance()) {
        controller.m_velocity = Vector3::zero();
        controller.m_collisionFlags = CollisionFlags::None;
        return CollisionFlags::None;
    }
    const Vector3 up = Vector3::up();
    const float slopeCos =
        std::cos(std::clamp(controller.slopeLimit(), 0.0f, 180.0f) * std::numbers::pi_v<float> / 180.0f);
    // A limit of 45 degrees needs normal.y of about 0.707. The first test keeps vertical walls and
    // overhangs unwalkable even when the limit is 90 or more; the small tolerance accepts slopes
    // right at the limit.
    auto walkable = [slopeCos](const Vector3& normal) {
        return normal.y > 1e-3f && normal.y >= slopeCos - 1e-4f;
    };

    Mover mover(*this, record);
    // Taken before Recover, so the push out of overlaps is part of the displacement and the
    // velocity.
    const Vector3 start = FromBt(ColliderWorldPose(record).getOrigin());
    Vector3 origin = start;
    mover.Recover(origin);

    const float vertical = motion.y;
    const Vector3 horizontal(motion.x, 0.0f, motion.z);
    const bool sideways = horizontal.sqrMagnitude() > 1e-12f;

    // Up (jump and step lift), sideways with sliding, then down (gravity and the step back down).
    auto attempt = [&](float stepUp, Vector3& position, bool& steepLanding) {
        CollisionFlags flags = CollisionFlags::None;
        steepLanding = false;
        float rise = std::max(vertical, 0.0f);
        float upAmount = rise + stepUp;
        float lifted = 0.0f;
        if (upAmount > 0.0f) {
            SweepResult result = mover.Sweep(position, up * upAmount);
            position += up * result.travel;
            lifted = result.travel;
            if (result.hit && rise > 0.0f && result.travel < rise) flags |= CollisionFlags::Above;
        }
        // Only lift beyond the jump is taken back later. With a rise of 0.2, a step of 0.3 and a
        // ceiling that stops the lift at 0.4, stepLift is 0.2 and the jump's 0.2 stays.
        float stepLift = std::max(0.0f, lifted - rise);

        Vector3 remaining = horizontal;
        for (int i = 0; i < SLIDE_ITERATIONS; ++i) {
            float length = remaining.magnitude();
            if (length < 1e-6f) break;
            SweepResult result = mover.Sweep(position, remaining);
            position += remaining * (result.travel / length);
            if (!result.hit) break;
            Vector3 left = remaining * (1.0f - result.travel / length);
            Vector3 normal = result.normal;
            if (walkable(normal)) {
                // Removes the part that goes into the slope, which turns the rest uphill: left (1,
                // 0, 0) against normal (-0.6, 0.8, 0) becomes (0.64, 0.48, 0).
                remaining = left - normal * Vector3::Dot(left, normal);
            } else {
                flags |= CollisionFlags::Sides;
                // The normal is flattened so that a steep face acts as an upright wall and cannot
                // lift the capsule. Left (1, 0, 1) against normal (-1, 0, 0) leaves (0, 0, 1).
                Vector3 flat(normal.x, 0.0f, normal.z);
                // A normal pointing straight down, as from a ceiling met while going uphill, has
                // no sideways part; facing it against the motion cancels the sideways rest.
                if (flat.sqrMagnitude() < 1e-8f) flat = -Vector3(left.x, 0.0f, left.z).normalized();
                flat = flat.normalized();
                remaining = left - flat * Vector3::Dot(left, flat);
                // Drops any climb gained from an earlier walkable slope.
                remaining.y = std::min(remaining.y, 0.0f);
            }
            // Stops once sliding would no longer advance along the requested direction, so the
            // capsule does not bounce back and forth in a corner.
            if (Vector3::Dot(remaining, horizontal) <= 0.0f) break;
        }

        // Adds the step lift to the fall. For a kerb 0.2 high, a step of 0.3 and a fall of 0.05,
        // the capsule rises 0.3, crosses, and sweeps down 0.35; the kerb stops it after about 0.1,
        // so it ends about 0.2 higher.
        float downAmount = std::max(-vertical, 0.0f) + stepLift;
        if (downAmount > 0.0f) {
            SweepResult result = mover.Sweep(position, -up * downAmount);
            position -= up * result.travel;
            if (result.hit) {
                flags |= CollisionFlags::Below;
                if (!walkable(result.normal)) steepLanding = true;
            }
        }
        return flags;
    };

    Vector3 position = origin;
    bool steep = false;
    // A purely vertical move gets no step lift.
    float step = sideways ? controller.stepOffset() : 0.0f;
    CollisionFlags flags = attempt(step, position, steep);
    if (steep && step > 0.0f) {
        // The step lift put the capsule on a slope it may not climb: move again without it.
        position = origin;
        flags = attempt(0.0f, position, steep);
    }

    Vector3 displacement = position - start;
    Transform& transform = *record.transform;
    // The displacement is added because the capsule's origin can differ from the object's position
    // by the controller's center.
    transform.SetPosition(transform.position() + displacement);
    btTransform pose = ColliderWorldPose(record);
    // The collision object and its bounds are updated at once, so that queries made by the scripts
    // below find the capsule in its new place.
    record.object->setWorldTransform(pose);
    world.updateSingleAabb(record.object.get());
    standalone[static_cast<std::size_t>(record.syncIndex)].version = transform.changeVersion();

    controller.m_collisionFlags = flags;
    controller.m_isGrounded = HasFlag(flags, CollisionFlags::Below);
    float dt = Time::deltaTime();
    // A delta time of zero gives zero velocity instead of a division by zero.
    controller.m_velocity = dt > 0.0f ? displacement / dt : Vector3::zero();

    // Report each collider met, once, to the controller's scripts.
    float moveLength = motion.magnitude();
    Vector3 moveDirection = moveLength > 0.0f ? motion / moveLength : Vector3::zero();
    // Turns null if a script destroys the controller; check it before using controller again.
    Ref<CharacterController> self(&controller);
    for (int i = 0; i < mover.hitCount(); ++i) {
        const PendingHit& pending = mover.hit(i);
        Collider* other = pending.collider.get();
        if (other == nullptr || !self) continue;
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
        GameObject* object = controller.gameObject();
        World& scene = World::Current();
        // Goes by index and reads the size each time, since a script may add or remove components,
        // and stops when the object becomes inactive.
        for (std::size_t c = 0; c < object->components().size() && object->activeInHierarchy(); ++c) {
            auto* behaviour = dynamic_cast<Behaviour*>(object->components()[c].get());
            if (behaviour == nullptr || !behaviour->IsAlive()) continue;
            scene.SafeCall(*behaviour, "OnControllerHit", [&] { behaviour->OnControllerHit(hit); });
            // Must come before the loop condition, which would otherwise touch the object of a
            // destroyed controller.
            if (!self) break;
        }
    }
    // Returns the local copy, since the controller may no longer exist here.
    return flags;
}

} // namespace detail

// An inactive controller has no record, so the call warns and moves nothing. Scripts may destroy
// this controller inside MoveController, so nothing here may use its members afterwards.
CollisionFlags CharacterController::Move(const Vector3& motion)
{
    if (m_record == nullptr) {
        Debug::LogWarning("CharacterController.Move called on inactive controller '" +
                          (gameObject() != nullptr ? gameObject()->name() : std::string("?")) + "'");
        return CollisionFlags::None;
    }
    return m_record->world->MoveController(*m_record, motion);
}

} // namespace engine
