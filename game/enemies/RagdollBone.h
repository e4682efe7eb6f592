#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/RigidbodyController.h"
#include "game/core/Script.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// Authoring marker of one ragdoll bone: the bone's own components, filled by the editor hooks.
// Nothing reads them at run time.
class RagdollBone final : public Script
{
public:
    RagdollBone();
    ~RagdollBone() override;

    // Take the bone's own collider, rigidbody, joint and rigidbody controller.
    void OnEditorReset();
    void OnEditorValidate() { OnEditorReset(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<engine::Collider> m_collider;
    engine::Ref<engine::Rigidbody> m_rigidbody;
    engine::Ref<engine::CharacterJoint> m_joint;
    engine::Ref<RigidbodyController> m_controller;
};

// Authoring marker of a ragdoll's root; no run-time effect.
class RagdollController final : public Script
{
};

// Editor drawing of a ragdoll's joints; nothing is drawn in a build without an editor.
class CharacterJointDebuger final : public Script
{
};

} // namespace Vexmoor
