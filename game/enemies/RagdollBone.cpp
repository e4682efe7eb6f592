/*
 * Caches a ragdoll bone's own physics components in the editor and exposes the references as named
 * fields.
 */
#include "game/enemies/RagdollBone.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

RagdollBone::RagdollBone() = default;
RagdollBone::~RagdollBone() = default;

// Validation calls this too, so references set by hand are replaced. A component the object lacks
// leaves its reference empty.
void RagdollBone::OnEditorReset()
{
    m_collider = GetComponent<engine::Collider>();
    m_rigidbody = GetComponent<engine::Rigidbody>();
    m_joint = GetComponent<engine::CharacterJoint>();
    m_controller = GetComponent<RigidbodyController>();
}

void RagdollBone::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_collider", m_collider);
    engine::Field(visitor, "m_rigidbody", m_rigidbody);
    engine::Field(visitor, "m_joint", m_joint);
    engine::Field(visitor, "m_controller", m_controller);
}

} // namespace Vexmoor
