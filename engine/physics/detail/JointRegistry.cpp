/*
 * Keeps one record for each joint component and turns it into a Bullet constraint when both its
 * bodies can take one. A joint is only recorded at first; before a step its bodies are found, a
 * frame is placed in each, and the constraint enters the world. The solver then writes its forces
 * into the record's feedback, from which overloaded joints are found after the step. Each body a
 * built joint uses lists its record, so taking a joint down has to undo both the constraint and
 * those lists.
 */
#include "engine/physics/detail/JointRegistry.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BodyRegistry.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"

namespace engine::detail {

namespace {

// Shorter axes than this have no direction: a default one is used.
constexpr float MIN_AXIS_LENGTH2 = 1e-12f;
// Squared length left of the second axis once its part along the first is taken off; below this
// the two count as parallel.
constexpr float PARALLEL_LENGTH2 = 1e-10f;
// Past this, an axis is too close to x to take x as the helper axis.
constexpr float NEAR_X = 0.9f;
// How a hinge's limits behave (Bullet's softness, bias and relaxation).
constexpr float HINGE_LIMIT_SOFTNESS = 0.9f;
constexpr float HINGE_LIMIT_BIAS = 0.3f;
constexpr float HINGE_LIMIT_RELAXATION = 1.0f;
constexpr std::size_t RESERVED_BREAKS = 16;

// An orthonormal frame whose first axis is `primary`, the second as close to `secondary` as it can be.
btMatrix3x3 JointBasis(const btVector3& primary, const btVector3& secondary, bool axisIsZ)
{
    btVector3 x = primary.length2() > MIN_AXIS_LENGTH2 ? primary.normalized() : btVector3(1, 0, 0);
    btVector3 y = secondary - x * x.dot(secondary);
    // With both axes along (0, 1, 0) nothing is left of y; x.x() is 0, so y becomes (1, 0, 0) x
    // (0, 1, 0) = (0, 0, 1), and z comes out as (1, 0, 0).
    if (y.length2() < PARALLEL_LENGTH2)
        y = btFabs(x.x()) < NEAR_X ? btVector3(1, 0, 0).cross(x) : btVector3(0, 1, 0).cross(x);
    y.normalize();
    btVector3 z = x.cross(y);
    btMatrix3x3 basis;
    // The columns become y, z, x, a cyclic shift, so the frame stays right-handed.
    if (axisIsZ) // hinge: the axis is the frame's z
        basis.setValue(y.x(), z.x(), x.x(), y.y(), z.y(), x.y(), y.z(), z.z(), x.z());
    else
        basis.setValue(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return basis;
}

float Radians(float degrees)
{
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

std::unique_ptr<btTypedConstraint> MakeHinge(const HingeJoint& hinge, btRigidBody& bodyA, btRigidBody& bodyB,
                                             const btTransform& frameA, const btTransform& frameB)
{
    auto made = std::make_unique<btHingeConstraint>(bodyA, bodyB, frameA, frameB);
    if (hinge.useLimits())
        made->setLimit(Radians(hinge.limits().min), Radians(hinge.limits().max), HINGE_LIMIT_SOFTNESS,
                       HINGE_LIMIT_BIAS, HINGE_LIMIT_RELAXATION);
    return made;
}

std::unique_ptr<btTypedConstraint> MakeCharacter(const CharacterJoint& character, btRigidBody& bodyA,
                                                 btRigidBody& bodyB, const btTransform& frameA,
                                                 const btTransform& frameB)
{
    auto made = std::make_unique<btGeneric6DofSpring2Constraint>(bodyA, bodyB, frameA, frameB);
    // Equal lower and upper limits lock an axis, which holds the two anchors together.
    made->setLinearLowerLimit(btVector3(0, 0, 0));
    made->setLinearUpperLimit(btVector3(0, 0, 0));
    // Bullet takes a lower limit above the upper one as a free axis, so the twist limits are put
    // in order: 70 and -20 give -20 to 70 degrees.
    float low = Radians(std::min(character.lowTwistLimit().limit, character.highTwistLimit().limit));
    float high = Radians(std::max(character.lowTwistLimit().limit, character.highTwistLimit().limit));
    float swing1 = Radians(std::fabs(character.swing1Limit().limit));
    float swing2 = Radians(std::fabs(character.swing2Limit().limit));
    made->setAngularLowerLimit(btVector3(low, -swing1, -swing2));
    made->setAngularUpperLimit(btVector3(high, swing1, swing2));
    // Indices 3 to 5 are the turns about x, y and z. The twist has one bounce for both its ends,
    // so the larger is used.
    made->setBounce(3, std::max(character.lowTwistLimit().bounciness, character.highTwistLimit().bounciness));
    made->setBounce(4, character.swing1Limit().bounciness);
    made->setBounce(5, character.swing2Limit().bounciness);
    return made;
}

std::unique_ptr<btTypedConstraint> MakeConstraint(const Joint& joint, btRigidBody& bodyA, btRigidBody& bodyB,
                                                  const btTransform& frameA, const btTransform& frameB)
{
    if (const auto* hinge = dynamic_cast<const HingeJoint*>(&joint))
        return MakeHinge(*hinge, bodyA, bodyB, frameA, frameB);
    if (const auto* character = dynamic_cast<const CharacterJoint*>(&joint))
        return MakeCharacter(*character, bodyA, bodyB, frameA, frameB);
    // Any other kind of joint is a weld: no motion is left between the frames.
    return std::make_unique<btFixedConstraint>(bodyA, bodyB, frameA, frameB);
}

} // namespace

bool JointRegistry::ResolveBodies(Joint& joint, BodyRecord*& a, BodyRecord*& b)
{
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    a = own != nullptr ? own->m_record : nullptr;
    b = nullptr;
    // A dormant body will do, since Build wakes it before using it.
    if (a == nullptr || !(a->inWorld || a->dormant)) return false;
    Rigidbody* connected = joint.connectedBody();
    // A connected body that was set and then destroyed must not turn the joint into one tied to
    // the world.
    if (connected == nullptr) return joint.m_connectedBody.isUnset(); // set, but the body is gone
    b = connected->m_record;
    return b != nullptr && (b->inWorld || b->dormant) && b != a;
}

JointRegistry::JointRegistry(btDiscreteDynamicsWorld& world, ScriptCalls& calls)
    : m_world(world), m_calls(calls)
{
    m_broken.reserve(RESERVED_BREAKS);
}

JointRegistry::~JointRegistry()
{
    Clear();
}

void JointRegistry::Clear()
{
    for (std::unique_ptr<JointRecord>& joint : m_joints) {
        // The world holds bare pointers to its constraints, so each must leave it before it is
        // freed.
        if (joint->constraint) m_world.removeConstraint(joint->constraint.get());
        joint->constraint.reset();
        if (IsAlive(joint->joint)) joint->joint->m_record = nullptr;
    }
    m_joints.clear();
}

// The new record is dirty and has no constraint, so the next BuildPending tries it. The joint can
// point at the record because the list holds it by pointer and may grow without moving it.
void JointRegistry::Add(Joint& joint, PhysicsWorldImpl& owner)
{
    std::unique_ptr<JointRecord> record = m_spare.Take();
    record->world = &owner;
    record->joint = &joint;
    joint.m_record = record.get();
    m_joints.push_back(std::move(record));
}

// The teardown comes first: the bodies' lists hold this record's address, and the pool will hand
// the same record to another joint.
void JointRegistry::Remove(JointRecord& record)
{
    TearDown(record);
    if (IsAlive(record.joint)) record.joint->m_record = nullptr;
    m_spare.Keep(m_joints, record);
}

// Also works on a record that was never built: its body pointers are null then, and m_released
// stays as it was. The record ends up dirty, ready to be built again.
void JointRegistry::TearDown(JointRecord& record)
{
    if (record.constraint) {
        m_world.removeConstraint(record.constraint.get());
        record.constraint.reset();
    }
    if (record.a != nullptr) {
        std::erase(record.a->joints, &record);
        m_released = true;
    }
    if (record.b != nullptr) std::erase(record.b->joints, &record);
    record.a = nullptr;
    record.b = nullptr;
    record.dirty = true;
}

void JointRegistry::TearDownJointsOf(BodyRecord& body)
{
    // TearDown erases the record from this list, which shortens it on each turn and would
    // invalidate an iterator over it.
    while (!body.joints.empty())
        TearDown(*body.joints.back());
}

void JointRegistry::BuildPending(BodyRegistry& bodies)
{
    for (std::unique_ptr<JointRecord>& record : m_joints) {
        // A record without a constraint is tried at every call, so a joint whose second body comes
        // later is built once that body is there.
        if (record->broken || (record->constraint && !record->dirty)) continue;
        // Build adds the record to its bodies' lists, so the old entries must go first or it would
        // be listed twice.
        if (record->constraint) TearDown(*record);
        Build(*record, bodies);
    }
}

void JointRegistry::Build(JointRecord& record, BodyRegistry& bodies)
{
    Joint& joint = *record.joint;
    BodyRecord* a = nullptr;
    BodyRecord* b = nullptr;
    if (!ResolveBodies(joint, a, b)) return;
    // Waking refreshes a dormant body's Bullet pose, which PlaceFrames reads below.
    bodies.Wake(*a);
    if (b != nullptr) bodies.Wake(*b);
    btRigidBody& bodyA = *a->body;
    // Bullet's shared fixed body stands for the world.
    btRigidBody& bodyB = b != nullptr ? *b->body : btTypedConstraint::getFixedBody();
    btTransform frameA;
    btTransform frameB;
    PlaceFrames(joint, bodyA, bodyB, frameA, frameB);

    std::unique_ptr<btTypedConstraint> constraint = MakeConstraint(joint, bodyA, bodyB, frameA, frameB);
    // Forces left from an earlier constraint would otherwise count in BreakOverloaded. Bullet
    // keeps the address of this feedback, so it has to live as long as the constraint.
    record.feedback = btJointFeedback();
    constraint->setJointFeedback(&record.feedback);
    constraint->enableFeedback(true);
    // Bullet's flag asks whether to disable collisions between the two bodies, hence the negation.
    m_world.addConstraint(constraint.get(), !joint.enableCollision());
    record.constraint = std::move(constraint);
    record.a = a;
    record.b = b;
    a->joints.push_back(&record);
    if (b != nullptr) b->joints.push_back(&record);
    record.dirty = false;
    // A sleeping body would not respond to its new constraint.
    bodyA.activate(true);
    if (b != nullptr) bodyB.activate(true);
}

void JointRegistry::PlaceFrames(Joint& joint, const btRigidBody& bodyA, const btRigidBody& bodyB,
                                btTransform& frameA, btTransform& frameB)
{
    // Both frames share the joint's basis, at the anchor and at the connected anchor.
    const Transform& transform = *joint.transform();
    const auto* character = dynamic_cast<const CharacterJoint*>(&joint);
    const bool hinge = dynamic_cast<const HingeJoint*>(&joint) != nullptr;
    Vector3 worldAnchor = transform.TransformPoint(joint.anchor());
    Vector3 secondary = character != nullptr ? character->swingAxis() : Vector3::up();
    btMatrix3x3 basis = JointBasis(ToBt(transform.TransformDirection(joint.axis())),
                                   ToBt(transform.TransformDirection(secondary)), hinge);
    const Rigidbody* connected = joint.connectedBody();
    Vector3 worldConnected;
    if (joint.autoConfigureConnectedAnchor()) {
        // The anchors meet where the bodies are now.
        worldConnected = worldAnchor;
        // Stored so that the joint's connected anchor is the one in use: in the connected object's
        // space, or in world space without one.
        joint.m_connectedAnchor =
            connected != nullptr ? connected->transform()->InverseTransformPoint(worldAnchor) : worldAnchor;
    } else {
        worldConnected = connected != nullptr
                             ? connected->transform()->TransformPoint(joint.connectedAnchor())
                             : joint.connectedAnchor();
    }
    // Each world frame is moved into its body's space: for an unturned body at (0, 5, 0), an
    // anchor at (0, 6, 0) becomes (0, 1, 0). As both frames share a basis, the pose at the time of
    // building is the zero that angular limits are measured from.
    frameA = bodyA.getWorldTransform().inverse() * btTransform(basis, ToBt(worldAnchor));
    frameB = bodyB.getWorldTransform().inverse() * btTransform(basis, ToBt(worldConnected));
}

void JointRegistry::BreakOverloaded()
{
    // Broken first, reported after: a script may destroy or add joints.
    std::vector<Broken>& broken = m_broken;
    // Entries before `first` belong to a call still running, should a script's handler lead back
    // here; they are left alone, and the list is cut back to them at the end.
    const std::size_t first = broken.size();
    for (std::unique_ptr<JointRecord>& record : m_joints) {
        if (!record->constraint || record->broken) continue;
        Joint& joint = *record->joint;
        float force = record->feedback.m_appliedForceBodyA.length();
        float torque = record->feedback.m_appliedTorqueBodyA.length();
        // Reaching a limit exactly does not break the joint; passing either one does.
        if (force <= joint.breakForce() && torque <= joint.breakTorque()) continue;
        TearDown(*record);
        // TearDown left the record dirty and without a constraint; this mark keeps BuildPending
        // from building it again while the component still exists.
        record->broken = true;
        record->dirty = false;
        broken.push_back(Broken{Ref<Joint>(&joint), joint.breakForce()});
    }
    for (std::size_t i = first; i < broken.size(); ++i) {
        // An earlier handler may have destroyed this joint. The loop goes by index since the list
        // may grow meanwhile.
        Joint* joint = broken[i].joint.get();
        if (joint == nullptr) continue;
        float force = broken[i].force;
        ScriptCalls::Receivers receivers(m_calls, joint->gameObject());
        receivers.InvokeAll(
            "OnJointBreak", [force](Behaviour& behaviour) { behaviour.OnJointBreak(force); },
            [] { return true; });
        // Looked up again, as the handlers just run may have destroyed the joint themselves.
        if (Joint* live = broken[i].joint.get()) Destroy(live);
    }
    broken.resize(first);
}

int JointRegistry::liveCount() const
{
    return static_cast<int>(
        std::count_if(m_joints.begin(), m_joints.end(), [](const std::unique_ptr<JointRecord>& joint) {
            // Joints waiting for a body and broken ones have records but no constraint, so they
            // are not counted.
            return static_cast<bool>(joint->constraint);
        }));
}

} // namespace engine::detail
