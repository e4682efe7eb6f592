/*
 * Implements the motor interface by forwarding motion, grounding, size and velocity to the
 * engine's character controller, while rotation goes to the transform. OnCreate fills in a
 * reference left unset, and the activation hooks pass the motor's state on to the controller.
 * Those hooks tolerate a missing controller; the forwarding methods dereference it and need it
 * set.
 */
#include "game/ai/EngineCharacterController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/scene/Transform.h"

namespace Vexmoor {

EngineCharacterController::EngineCharacterController() = default;
EngineCharacterController::~EngineCharacterController() = default;

void EngineCharacterController::VisitFields(engine::FieldVisitor& visitor)
{
    BaseCharacterController::VisitFields(visitor);
    engine::Field(visitor, "m_controller", m_controller);
}

void EngineCharacterController::OnEditorReset()
{
    m_controller = GetComponent<engine::CharacterController>();
}

void EngineCharacterController::OnCreate()
{
    BaseCharacterController::OnCreate();
    // Content written by hand may leave the reference out: take the object's own, as the editor would.
    if (m_controller.isUnset()) OnEditorReset();
}

void EngineCharacterController::OnActivate()
{
    BaseCharacterController::OnActivate();
    if (engine::CharacterController* controller = m_controller.get()) controller->SetEnabled(true);
}

void EngineCharacterController::OnDeactivate()
{
    // Reverse order of OnActivate: the controller goes off before the base deactivates, so it is
    // on only while the base is active.
    if (engine::CharacterController* controller = m_controller.get()) controller->SetEnabled(false);
    BaseCharacterController::OnDeactivate();
}

void EngineCharacterController::Move(const engine::Vector3& motion)
{
    m_controller->Move(motion);
}

void EngineCharacterController::Rotate(const engine::Quaternion& rotation)
{
    transform()->SetRotation(rotation);
}

bool EngineCharacterController::IsGrounded() const
{
    return m_controller->isGrounded();
}

float EngineCharacterController::Radius() const
{
    // No scale is applied here or in Height, whereas Center goes through the whole transform.
    return m_controller->radius();
}

engine::Vector3 EngineCharacterController::Center() const
{
    // The controller's centre is local. With a centre of (0, 1, 0), an unrotated, unscaled body at
    // (3, 0, 2) gives (3, 1, 2).
    return transform()->TransformPoint(m_controller->center());
}

engine::Vector3 EngineCharacterController::LocalCenter() const
{
    return m_controller->center();
}

float EngineCharacterController::Height() const
{
    return m_controller->height();
}

engine::Vector3 EngineCharacterController::Velocity() const
{
    return m_controller->velocity();
}

engine::Collider* EngineCharacterController::Collider() const
{
    // The character controller is itself a collider, so the pointer converts; it is null when the
    // reference is unset.
    return m_controller.get();
}

} // namespace Vexmoor
