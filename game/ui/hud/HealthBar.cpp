/*
 * Each frame reads the target's health through an interface looked up once per target, turns it
 * into a share of its range and hands that to the one method that writes the image's fill.
 */
#include "game/ui/hud/HealthBar.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "game/core/IHealthbarTarget.h"

namespace Vexmoor {

void HealthBar::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_renderer", m_renderer);
    engine::Field(visitor, "m_target", m_target);
}

void HealthBar::OnCreate()
{
    Script::OnCreate();
    SetTarget(m_target.get());
}

void HealthBar::SetTarget(engine::GameObject* target)
{
    m_target = target;
    m_healthTarget = target != nullptr ? target->GetComponent<IHealthbarTarget>() : nullptr;
}

void HealthBar::OnFrame()
{
    if (m_healthTarget == nullptr || m_target.get() == nullptr) return;
    Set(m_healthTarget->Health(), m_healthTarget->MinHealth(), m_healthTarget->MaxHealth());
}

void HealthBar::Set(float value, float min, float max)
{
    Set(std::clamp(engine::Mathf::InverseLerp(min, max, value), 0.0f, 1.0f));
}

void HealthBar::Set(float value)
{
    // m_ammount starts at -1, outside 0..1, so the first share is written even when it is 0.
    if (value == m_ammount) return;
    m_ammount = value;
    if (engine::Image* image = m_renderer.get()) image->SetFillAmount(value);
}

} // namespace Vexmoor
