/*
 * Holds joint settings and hands changes to the physics world lazily. The record pointer is null
 * while the joint is outside the world; activation asks the world to add the joint, and
 * deactivation or destruction removes it. Setters that affect the constraint call SettingsChanged,
 * which only marks the record dirty, while those for break thresholds, preprocessing and
 * projection just store their value. HingeJoint and CharacterJoint use the same dirty mark for
 * their own settings and extend the base field list.
 */
#include "engine/physics/Joints.h"

#include "engine/core/FieldVisitor.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/runtime/Runtime.h"

namespace engine {

Joint::Joint() = default;
Joint::~Joint() = default;

void Joint::SetConnectedBody(Rigidbody* body)
{
    // Passing null is allowed and ties the joint to the world instead of to another body.
    m_connectedBody = body;
    SettingsChanged();
}

void Joint::SetAnchor(const Vector3& anchor)
{
    m_anchor = anchor;
    SettingsChanged();
}

void Joint::SetAxis(const Vector3& axis)
{
    m_axis = axis;
    SettingsChanged();
}

void Joint::SetAutoConfigureConnectedAnchor(bool automatic)
{
    m_autoConfigureConnectedAnchor = automatic;
    SettingsChanged();
}

void Joint::SetConnectedAnchor(const Vector3& anchor)
{
    m_connectedAnchor = anchor;
    SettingsChanged();
}

void Joint::SetBreakForce(float force)
{
    // No dirty mark here: a new threshold does not call for a new constraint. The same holds for
    // the break torque.
    m_breakForce = force;
}

void Joint::SetBreakTorque(float torque)
{
    m_breakTorque = torque;
}

void Joint::SetEnableCollision(bool enable)
{
    m_enableCollision = enable;
    SettingsChanged();
}

void Joint::SetEnablePreprocessing(bool enable)
{
    m_enablePreprocessing = enable;
}

// A record can exist before its constraint is built, so both are tested, and zero is returned
// until there is a constraint. The value is Bullet's feedback for body A of the constraint.
Vector3 Joint::currentForce() const
{
    if (m_record == nullptr || !m_record->constraint) return Vector3::zero();
    return detail::FromBt(m_record->feedback.m_appliedForceBodyA);
}

Vector3 Joint::currentTorque() const
{
    // The same two tests as for the force, since both values come from one feedback structure.
    if (m_record == nullptr || !m_record->constraint) return Vector3::zero();
    return detail::FromBt(m_record->feedback.m_appliedTorqueBodyA);
}

// Marking instead of rebuilding makes a run of changes cheap: setting the anchor, axis and limits
// between two steps sets one flag three times and costs one rebuild. Without a record there is
// nothing to mark.
void Joint::SettingsChanged()
{
    if (m_record != nullptr) m_record->dirty = true;
}

void Joint::VisitFields(FieldVisitor& visitor)
{
    Component::VisitFields(visitor);
    Field(visitor, "connectedBody", m_connectedBody);
    Field(visitor, "anchor", m_anchor);
    Field(visitor, "axis", m_axis);
    Field(visitor, "autoConfigureConnectedAnchor", m_autoConfigureConnectedAnchor);
    Field(visitor, "connectedAnchor", m_connectedAnchor);
    Field(visitor, "breakForce", m_breakForce);
    Field(visitor, "breakTorque", m_breakTorque);
    Field(visitor, "enableCollision", m_enableCollision);
    Field(visitor, "enablePreprocessing", m_enablePreprocessing);
}

void Joint::OnActivate()
{
    Component::OnActivate();
    // A joint that already has a record is not added again, and without a current runtime it stays
    // outside the world.
    if (m_record == nullptr && Runtime::TryCurrent() != nullptr)
        PhysicsWorld::Current().m_impl->AddJoint(*this);
}

void Joint::OnDeactivate()
{
    // Removal goes through the record's own world, so it works without a current runtime, and it
    // comes before the base class's deactivation.
    if (m_record != nullptr) m_record->world->RemoveJoint(*m_record);
    Component::OnDeactivate();
}

void Joint::OnDestroyed()
{
    // Catches a joint that still has a record at this point; otherwise only the base class step
    // runs.
    if (m_record != nullptr) m_record->world->RemoveJoint(*m_record);
    Component::OnDestroyed();
}

// ---- HingeJoint --------------------------------------------------------------------------------

void HingeJoint::SetUseLimits(bool use)
{
    // The stored range is left alone, so switching limits off and on again brings back the same
    // angles.
    m_useLimits = use;
    SettingsChanged();
}

void HingeJoint::SetLimits(const JointLimits& limits)
{
    // The range is replaced as a whole. To change one end, copy limits(), edit the copy and pass
    // it back, as the getter gives only a const reference.
    m_limits = limits;
    SettingsChanged();
}

void HingeJoint::VisitFields(FieldVisitor& visitor)
{
    Joint::VisitFields(visitor);
    Field(visitor, "useLimits", m_useLimits);
    Field(visitor, "limits", m_limits);
}

// ---- CharacterJoint ----------------------------------------------------------------------------

void CharacterJoint::SetSwingAxis(const Vector3& axis)
{
    m_swingAxis = axis;
    SettingsChanged();
}

void CharacterJoint::SetTwistLimitSpring(const SoftJointLimitSpring& spring)
{
    m_twistLimitSpring = spring;
    SettingsChanged();
}

void CharacterJoint::SetLowTwistLimit(const SoftJointLimit& limit)
{
    // The low and high twist limits are set separately but share the dirty mark, so moving from
    // -20..70 to -30..50 takes two calls and still one rebuild.
    m_lowTwistLimit = limit;
    SettingsChanged();
}

void CharacterJoint::SetHighTwistLimit(const SoftJointLimit& limit)
{
    m_highTwistLimit = limit;
    SettingsChanged();
}

void CharacterJoint::SetSwingLimitSpring(const SoftJointLimitSpring& spring)
{
    m_swingLimitSpring = spring;
    SettingsChanged();
}

void CharacterJoint::SetSwing1Limit(const SoftJointLimit& limit)
{
    m_swing1Limit = limit;
    SettingsChanged();
}

void CharacterJoint::SetSwing2Limit(const SoftJointLimit& limit)
{
    m_swing2Limit = limit;
    SettingsChanged();
}

void CharacterJoint::SetEnableProjection(bool enable)
{
    // The three projection setters store their value without a dirty mark, so a live constraint is
    // not rebuilt for them.
    m_enableProjection = enable;
}

void CharacterJoint::SetProjectionDistance(float distance)
{
    m_projectionDistance = distance;
}

void CharacterJoint::SetProjectionAngle(float degrees)
{
    m_projectionAngle = degrees;
}

void CharacterJoint::VisitFields(FieldVisitor& visitor)
{
    // The base class visits the shared joint fields first, so this override lists only what a
    // character joint adds.
    Joint::VisitFields(visitor);
    Field(visitor, "swingAxis", m_swingAxis);
    Field(visitor, "twistLimitSpring", m_twistLimitSpring);
    Field(visitor, "lowTwistLimit", m_lowTwistLimit);
    Field(visitor, "highTwistLimit", m_highTwistLimit);
    Field(visitor, "swingLimitSpring", m_swingLimitSpring);
    Field(visitor, "swing1Limit", m_swing1Limit);
    Field(visitor, "swing2Limit", m_swing2Limit);
    Field(visitor, "enableProjection", m_enableProjection);
    Field(visitor, "projectionDistance", m_projectionDistance);
    Field(visitor, "projectionAngle", m_projectionAngle);
}

} // namespace engine
