#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Transform.h"
#include "game/core/Script.h"

namespace Vexmoor {

// One bone of a character's ragdoll, on the bone's object (with its rigidbody, collider and, except
// for the root bone, a character joint to its parent bone). At creation it records the joint's and
// the rigidbody's settings, removes the joint and parks the bone: kinematic, collider off, no
// collision detection, so that an animated character's ragdoll costs nothing and collides with
// nothing. The bone is simulated while the component is enabled: enabling restores the rigidbody
// (with the current Mass and Drag) and, at the end of that frame, rebuilds an identical joint to the
// recorded parent bone; disabling parks it again and removes the joint. The joint is rebuilt at every
// enable, so one broken by its break force comes back. The character switches its ragdoll on and off by
// enabling and disabling these components (the bone objects stay active).
class CharacterJointController : public Script
{
public:
    CharacterJointController();
    ~CharacterJointController() override;

    engine::Rigidbody* GetRigidbody() const { return m_rigidbody.get(); }
    engine::CharacterJoint* GetJoint() const { return m_joint.get(); }
    engine::Collider* GetCollider() const { return m_collider.get(); }
    // Mass and drag to restore at the next enable.
    float Mass() const { return m_mass; }
    void SetMass(float mass) { m_mass = mass; }
    float Drag() const { return m_drag; }
    void SetDrag(float drag) { m_drag = drag; }
    const engine::Vector3& Axis() const { return m_axis; }
    const engine::Vector3& SwingAxis() const { return m_swingAxis; }
    const engine::Vector3& ConnectedAnchor() const { return m_connectedAnchor; }
    // The parent bone the joint connects to; null for the root bone.
    engine::Transform* ConnectedBody() const { return m_connectedBody.get(); }

    void OnEditorReset() {}

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void RecordJoint(const engine::CharacterJoint& joint);
    void Park();
    engine::Routine RebuildJointAtEndOfFrame();
    void RebuildJoint();

    engine::Ref<engine::Collider> m_collider;
    engine::Ref<engine::Rigidbody> m_rigidbody;
    engine::Ref<engine::CharacterJoint> m_joint;
    engine::Ref<engine::Transform> m_connectedBody;
    engine::Vector3 m_anchor;
    engine::Vector3 m_axis;
    bool m_autoConfigureConneted = true;
    engine::Vector3 m_connectedAnchor;
    engine::Vector3 m_swingAxis;
    engine::SoftJointLimitSpring m_twistLimitSpring;
    engine::SoftJointLimit m_lowTwistLimit;
    engine::SoftJointLimit m_highTwistLimit;
    engine::SoftJointLimitSpring m_swingLimitSpring;
    engine::SoftJointLimit m_swing1Limit;
    engine::SoftJointLimit m_swing2Limit;
    bool m_enableProjection = false;
    float m_projectionDistance = 0.0f;
    float m_projectionAngle = 0.0f;
    float m_breakForce = engine::Joint::INFINITE_BREAK;
    float m_breakTorque = engine::Joint::INFINITE_BREAK;
    bool m_enableCollision = false;
    bool m_enablePreprocessing = true;
    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    engine::RoutineHandle m_rebuild;
};

} // namespace Vexmoor
