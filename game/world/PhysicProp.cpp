/*
 * Switches a prop's body between kinematic rest and dynamic motion and puts the object away when a
 * countdown ends. A push first makes the body dynamic, then applies the impulse, then restarts the
 * countdown; OnFrame advances it by the frame time, and its end deactivates the object.
 */
#include "game/world/PhysicProp.h"

#include "engine/core/FieldVisitor.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "game/core/PhysicsManager.h"

namespace Vexmoor {

PhysicProp::PhysicProp() = default;
PhysicProp::~PhysicProp() = default;

void PhysicProp::VisitFields(engine::FieldVisitor& visitor)
{
    Actor::VisitFields(visitor);
    engine::Field(visitor, "m_autoDisable", m_autoDisable);
    engine::Field(visitor, "m_disableTime", m_disableTime);
    engine::Field(visitor, "m_rigidbody", m_rigidbody);
    engine::Field(visitor, "m_collider", m_collider);
}

void PhysicProp::OnCreate()
{
    Actor::OnCreate();
    // A reference bound in the content wins; the lookup on the object fills an unset one.
    if (m_rigidbody.isUnset()) m_rigidbody = GetComponent<engine::Rigidbody>();
    if (m_collider.isUnset()) m_collider = GetComponent<engine::Collider>();
    m_timer.duration = m_disableTime;
    m_timer.autoReset = false;
    m_timer.OnElapsed.Add(this, &PhysicProp::OnRestTimerElapsed);
}

void PhysicProp::OnActivate()
{
    Actor::OnActivate();
    if (engine::Rigidbody* body = m_rigidbody.get()) body->SetIsKinematic(true);
    ClearRigidbody();
    m_timer.Stop();
}

void PhysicProp::OnDeactivate()
{
    if (engine::Rigidbody* body = m_rigidbody.get()) body->SetIsKinematic(true);
    Actor::OnDeactivate();
}

void PhysicProp::OnFrame()
{
    m_timer.Update(engine::Time::deltaTime());
}

void PhysicProp::OnRestTimerElapsed()
{
    gameObject()->SetActive(false);
}

void PhysicProp::MakeDynamic()
{
    if (engine::Rigidbody* body = m_rigidbody.get()) body->SetIsKinematic(false);
}

void PhysicProp::RestartRestTimer()
{
    if (m_autoDisable) m_timer.Start();
}

void PhysicProp::AddForce(float force, const engine::Vector3& direction)
{
    // Comes before the impulse because forces do not move a kinematic body.
    MakeDynamic();
    // With force 100 and mass 2 the direction is scaled by 100 × 0.05 / 2 = 2.5.
    if (engine::Rigidbody* body = m_rigidbody.get())
        body->AddForce(direction * (force * FORCE_SCALE / body->mass()), engine::ForceMode::Impulse);
    RestartRestTimer();
}

void PhysicProp::AddForce(const Force& force)
{
    AddForce(force.amount, force.direction);
}

void PhysicProp::AddForce(float force, const engine::Vector3& position, const engine::Vector3& direction)
{
    MakeDynamic();
    if (engine::Rigidbody* body = m_rigidbody.get()) {
        // FORCE_SCALE is not applied here: force 100 on mass 2 scales the direction by 50, twenty
        // times the result of the overload without a position, so the two take amounts on
        // different scales.
        const engine::Vector3 impulse = direction * (force / body->mass());
        if (PhysicsManager* physics = PhysicsManager::Instance())
            physics->AddForceAtPosition(*body, impulse, position, engine::ForceMode::Impulse);
        else
            body->AddForceAtPosition(impulse, position, engine::ForceMode::Impulse);
    }
    RestartRestTimer();
}

void PhysicProp::ClearRigidbody()
{
    if (engine::Rigidbody* body = m_rigidbody.get()) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
    }
}

} // namespace Vexmoor
