/*
 * Moves a ragdoll bone between a parked state and live simulation by destroying its character
 * joint and later building a new one from recorded values. OnCreate copies the joint and rigidbody
 * settings into members and then parks; since parking destroys the joint, those copies are what
 * every rebuild reads. OnActivate restores the body at once but leaves the joint to a routine at
 * the end of the frame, and OnDeactivate cancels that routine before parking again. While the bone
 * is parked, m_joint is null.
 */
#include "game/enemies/CharacterJointController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"

namespace Vexmoor {

CharacterJointController::CharacterJointController() = default;
CharacterJointController::~CharacterJointController() = default;

void CharacterJointController::OnCreate()
{
    Script::OnCreate();
    m_collider = GetComponent<engine::Collider>();
    m_rigidbody = GetComponent<engine::Rigidbody>();
    m_joint = GetComponent<engine::CharacterJoint>();
    // Recording has to come before Park, which destroys the joint being read here.
    if (const engine::CharacterJoint* joint = m_joint.get()) RecordJoint(*joint);
    if (const engine::Rigidbody* body = m_rigidbody.get()) {
        m_mass = body->mass();
        m_drag = body->drag();
        m_angularDrag = body->angularDrag();
        m_useGravity = body->useGravity();
    }
    Park();
}

void CharacterJointController::RecordJoint(const engine::CharacterJoint& joint)
{
    // The transform is stored, and RebuildJoint looks the rigidbody up from it again. A joint
    // without a connected body leaves m_connectedBody null, and RebuildJoint then builds nothing.
    if (const engine::Rigidbody* connected = joint.connectedBody()) m_connectedBody = connected->transform();
    m_anchor = joint.anchor();
    m_axis = joint.axis();
    m_autoConfigureConneted = joint.autoConfigureConnectedAnchor();
    m_connectedAnchor = joint.connectedAnchor();
    m_swingAxis = joint.swingAxis();
    m_twistLimitSpring = joint.twistLimitSpring();
    m_lowTwistLimit = joint.lowTwistLimit();
    m_highTwistLimit = joint.highTwistLimit();
    m_swingLimitSpring = joint.swingLimitSpring();
    m_swing1Limit = joint.swing1Limit();
    m_swing2Limit = joint.swing2Limit();
    m_enableProjection = joint.enableProjection();
    m_projectionDistance = joint.projectionDistance();
    m_projectionAngle = joint.projectionAngle();
    m_breakForce = joint.breakForce();
    m_breakTorque = joint.breakTorque();
    m_enableCollision = joint.enableCollision();
    m_enablePreprocessing = joint.enablePreprocessing();
}

void CharacterJointController::Park()
{
    if (engine::Collider* collider = m_collider.get()) collider->SetEnabled(false);
    if (engine::Rigidbody* body = m_rigidbody.get()) {
        // Speculative detection is set before the body turns kinematic; OnActivate mirrors the
        // order, returning to Discrete before it clears the kinematic flag.
        body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
        body->SetDetectCollisions(false);
        body->SetIsKinematic(true);
    }
    if (engine::CharacterJoint* joint = m_joint.get()) engine::DestroyImmediate(joint);
    m_joint = nullptr;
}

void CharacterJointController::OnActivate()
{
    Script::OnActivate();
    if (engine::Rigidbody* body = m_rigidbody.get()) {
        body->SetDetectCollisions(true);
        // Values come from the members, so a SetMass or SetDrag made while parked takes effect
        // here, and one made while active waits for the next enable.
        body->SetMass(m_mass);
        body->SetDrag(m_drag);
        body->SetAngularDrag(m_angularDrag);
        body->SetUseGravity(m_useGravity);
        // Cleared so that the bone does not start with motion left from an earlier activation.
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
        body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Discrete);
        body->SetIsKinematic(false);
    }
    if (engine::Collider* collider = m_collider.get()) collider->SetEnabled(true);
    m_rebuild = StartRoutine(RebuildJointAtEndOfFrame());
}

void CharacterJointController::OnDeactivate()
{
    // A rebuild still waiting for the end of the frame must not bring the joint back to a parked bone.
    if (m_rebuild) StopRoutine(m_rebuild);
    m_rebuild = {};
    Park();
    Script::OnDeactivate();
}

engine::Routine CharacterJointController::RebuildJointAtEndOfFrame()
{
    co_await engine::WaitForEndOfFrame();
    // Cleared once the wait is over, so a later OnDeactivate does not try to stop a routine that
    // has already done its work.
    m_rebuild = {};
    RebuildJoint();
}

void CharacterJointController::RebuildJoint()
{
    if (engine::Rigidbody* body = m_rigidbody.get()) {
        // Cleared a second time because the body has been non-kinematic and without its joint
        // since OnActivate.
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
    }
    const engine::Transform* parent = m_connectedBody.get();
    // The root bone ends here: its velocities are reset, but it has no parent to be joined to.
    if (parent == nullptr) return;
    if (engine::CharacterJoint* old = m_joint.get()) engine::DestroyImmediate(old);
    engine::CharacterJoint* joint = gameObject()->AddComponent<engine::CharacterJoint>();
    joint->SetConnectedBody(parent->GetComponent<engine::Rigidbody>());
    joint->SetAnchor(m_anchor);
    joint->SetAxis(m_axis);
    joint->SetAutoConfigureConnectedAnchor(m_autoConfigureConneted);
    joint->SetConnectedAnchor(m_connectedAnchor);
    joint->SetSwingAxis(m_swingAxis);
    joint->SetTwistLimitSpring(m_twistLimitSpring);
    joint->SetLowTwistLimit(m_lowTwistLimit);
    joint->SetHighTwistLimit(m_highTwistLimit);
    joint->SetSwingLimitSpring(m_swingLimitSpring);
    joint->SetSwing1Limit(m_swing1Limit);
    joint->SetSwing2Limit(m_swing2Limit);
    joint->SetEnableProjection(m_enableProjection);
    joint->SetProjectionDistance(m_projectionDistance);
    joint->SetProjectionAngle(m_projectionAngle);
    joint->SetBreakForce(m_breakForce);
    joint->SetBreakTorque(m_breakTorque);
    joint->SetEnableCollision(m_enableCollision);
    joint->SetEnablePreprocessing(m_enablePreprocessing);
    // Kept so that the next Park can find and destroy this joint.
    m_joint = joint;
}

} // namespace Vexmoor
