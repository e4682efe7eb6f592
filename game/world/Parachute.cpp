/*
 * Lowers a parachute until the ground is close, then dissolves it and switches its object off.
 * OnActivate resets the state for a fresh fall, so the object can be used again; OnFrame runs Fall
 * until the landing clears m_isFalling, then Dissolve.
 */
#include "game/world/Parachute.h"

#include "engine/core/FieldVisitor.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"
#include "game/core/LayersAndTags.h"

namespace Vexmoor {

Parachute::Parachute() = default;
Parachute::~Parachute() = default;

void Parachute::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_speed", m_speed);
    engine::Field(visitor, "m_dissolverSpeed", m_dissolverSpeed);
    engine::Field(visitor, "m_groundDistance", m_groundDistance);
    engine::Field(visitor, "m_renderer", m_renderer);
    engine::Field(visitor, "m_onDrop", m_onDrop);
}

void Parachute::OnCreate()
{
    Script::OnCreate();
    m_animator = GetComponentInChildren<engine::Animator>(true);
    if (engine::Renderer* renderer = m_renderer.get()) m_material = renderer->material();
}

void Parachute::OnActivate()
{
    Script::OnActivate();
    m_dissolverAmmount = 0.0f;
    m_isFalling = true;
    WriteDissolve();
    // A landing trigger left set from an earlier use would start the landing in mid-air.
    if (engine::Animator* animator = m_animator.get()) animator->ResetTrigger(LAND_TRIGGER);
}

void Parachute::OnFrame()
{
    const float dt = engine::Time::deltaTime();
    if (m_isFalling)
        Fall(dt);
    else
        Dissolve(dt);
}

void Parachute::Fall(float dt)
{
    engine::Transform& place = *transform();
    // The fall follows the parachute's own up axis, so a tilted one drifts sideways, while the
    // ground is looked for straight down.
    place.SetPosition(place.position() - place.up() * (m_speed * dt));
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(place.position(), engine::Vector3::down(), hit, GROUND_RAY_LENGTH,
                                  LayersAndTags::Mask::DEFAULT))
        return;
    if (hit.distance >= m_groundDistance) return;
    // Cleared before the event, so m_onDrop is invoked once per activation.
    m_isFalling = false;
    if (engine::Animator* animator = m_animator.get()) animator->SetTrigger(LAND_TRIGGER);
    m_onDrop.Invoke();
}

void Parachute::Dissolve(float dt)
{
    m_dissolverAmmount += m_dissolverSpeed * dt;
    if (const engine::Animator* animator = m_animator.get()) {
        const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        // While the landing state plays up to LAND_HOLD_TIME, the amount added above is thrown
        // away, so dissolving starts from zero afterwards; without an animator it starts at once.
        if (state.fullPathHash == LAND_STATE && state.normalizedTime < LAND_HOLD_TIME)
            m_dissolverAmmount = 0.0f;
    }
    WriteDissolve();
    if (m_dissolverAmmount > DISSOLVED_AMOUNT) gameObject()->SetActive(false);
}

void Parachute::WriteDissolve()
{
    if (engine::Material* material = m_material.get())
        material->SetFloat(DISSOLVER_AMOUNT_ID, m_dissolverAmmount);
}

} // namespace Vexmoor
