/*
 * Turns the moves and turns requested during frames into a single rigidbody displacement at a
 * physics step. Move and Rotate add to m_motion and m_rotation; ProcessFixedUpdate hands the sums
 * to the body, derives the velocity from them, resets them and then refreshes the grounded flag.
 * OnActivate has to run before a step does anything, because it sets the flag the step tests
 * first.
 */
#include "game/ai/PhysicsCharacterController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"
#include "game/core/LogicManager.h"

namespace Vexmoor {

PhysicsCharacterController::PhysicsCharacterController() = default;
PhysicsCharacterController::~PhysicsCharacterController() = default;

void PhysicsCharacterController::VisitFields(engine::FieldVisitor& visitor)
{
    BaseCharacterController::VisitFields(visitor);
    engine::Field(visitor, "m_collider", m_collider);
    engine::Field(visitor, "m_rigidbody", m_rigidbody);
    engine::Field(visitor, "m_groundLayerMask", m_groundLayerMask);
}

void PhysicsCharacterController::OnEditorReset()
{
    m_collider = GetComponent<engine::CapsuleCollider>();
    m_rigidbody = GetComponent<engine::Rigidbody>();
    if (engine::CapsuleCollider* capsule = m_collider.get()) capsule->SetIsTrigger(false);
    if (engine::Rigidbody* body = m_rigidbody.get()) {
        body->SetIsKinematic(false);
        body->SetUseGravity(false);
        body->SetConstraints(static_cast<engine::RigidbodyConstraints>(
            static_cast<std::uint32_t>(engine::RigidbodyConstraints::FreezeRotationX) |
            static_cast<std::uint32_t>(engine::RigidbodyConstraints::FreezeRotationZ)));
    }
}

void PhysicsCharacterController::OnCreate()
{
    BaseCharacterController::OnCreate();
    // The lookup runs only when both references are unset. If one of them was assigned, the other
    // stays as it is and the body setup in OnEditorReset is skipped as well.
    if (m_collider.isUnset() && m_rigidbody.isUnset()) OnEditorReset();
    LogicManager::Add(this);
}

void PhysicsCharacterController::OnDestroyed()
{
    LogicManager::Remove(this);
    BaseCharacterController::OnDestroyed();
}

void PhysicsCharacterController::OnActivate()
{
    BaseCharacterController::OnActivate();
    m_isActive = true;
    if (engine::Rigidbody* body = m_rigidbody.get()) {
        body->SetUseGravity(false);
        body->SetDetectCollisions(true);
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
    }
    if (engine::CapsuleCollider* capsule = m_collider.get()) capsule->SetEnabled(true);
    m_motion = engine::Vector3::zero();
    m_rotation = engine::Quaternion::identity();
}

void PhysicsCharacterController::OnDeactivate()
{
    // From here on the physics step returns early. Move and Rotate still accumulate, but
    // OnActivate discards the sums.
    m_isActive = false;
    if (engine::CapsuleCollider* capsule = m_collider.get()) capsule->SetEnabled(false);
    if (engine::Rigidbody* body = m_rigidbody.get()) body->SetDetectCollisions(false);
    BaseCharacterController::OnDeactivate();
}

void PhysicsCharacterController::Move(const engine::Vector3& motion)
{
    m_motion += motion;
}

void PhysicsCharacterController::Rotate(const engine::Quaternion& rotation)
{
    // The new turn goes on the right, and the step multiplies the sum onto the body's rotation the
    // same way, so the result equals applying the turns one by one in call order.
    m_rotation = m_rotation * rotation;
}

float PhysicsCharacterController::Radius() const
{
    // Needs m_collider to be set, as do Height, LocalCenter and Center, and with them the physics
    // step.
    return m_collider->radius();
}

float PhysicsCharacterController::Height() const
{
    return m_collider->height();
}

engine::Vector3 PhysicsCharacterController::LocalCenter() const
{
    return m_collider->center();
}

engine::Vector3 PhysicsCharacterController::Center() const
{
    return transform()->TransformPoint(m_collider->center());
}

void PhysicsCharacterController::ProcessFixedUpdate()
{
    if (!m_isActive) return;
    engine::Rigidbody& body = *m_rigidbody;
    // Speed the body picked up since the last step is dropped, so that it does not add to the
    // accumulated displacement.
    body.SetVelocity(engine::Vector3::zero());
    body.SetAngularVelocity(engine::Vector3::zero());
    body.MovePosition(body.position() + m_motion);
    body.MoveRotation(body.rotation() * m_rotation);
    // Must come before m_motion is reset. A motion of 0.1 in a step of 0.02 s gives a speed of 5.
    // This is the requested speed, whatever the body meets on its way.
    m_velocity = m_motion / engine::Time::fixedDeltaTime();
    m_motion = engine::Vector3::zero();
    m_rotation = engine::Quaternion::identity();
    // For an upright capsule of height 2 the ray is 2 × 0.5 + 0.3 = 1.3 long, so ground up to 0.3
    // below its bottom counts.
    m_isGrounded = engine::Physics::Raycast(Center(), engine::Vector3::down(),
                                            Height() * 0.5f + GROUND_RAY_EXTRA, m_groundLayerMask);
}

} // namespace Vexmoor
