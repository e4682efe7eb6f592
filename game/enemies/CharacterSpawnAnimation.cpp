/*
 * Drives a per-frame ramp held in m_value: StartAnimation arms it, OnFrame advances it until it
 * stops itself, and both push the value out through Write.
 */
#include "game/enemies/CharacterSpawnAnimation.h"

#include "engine/core/FieldVisitor.h"
#include "engine/runtime/Time.h"

namespace Vexmoor {

CharacterSpawnAnimation::CharacterSpawnAnimation() = default;
CharacterSpawnAnimation::~CharacterSpawnAnimation() = default;

void CharacterSpawnAnimation::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_speed", m_speed);
    engine::Field(visitor, "m_start", m_start);
}

void CharacterSpawnAnimation::OnCreate()
{
    Script::OnCreate();
    m_character = GetComponent<ICharacterRenderer>();
}

void CharacterSpawnAnimation::SetSpeed(float speed)
{
    // A speed of zero or less would keep m_value from ever passing 1.
    if (speed > 0.0f) m_speed = speed;
}

void CharacterSpawnAnimation::StartAnimation()
{
    m_isActive = true;
    m_value = m_start;
    Write();
}

void CharacterSpawnAnimation::OnFrame()
{
    if (!m_isActive) return;
    // With the defaults and frames of 0.02 s, each step adds 0.2: 0.3, 0.5, 0.7, 0.9, 1.1, then it
    // stops.
    m_value += engine::Time::deltaTime() * m_speed;
    Write();
    if (m_value > 1.0f) m_isActive = false;
}

void CharacterSpawnAnimation::Write()
{
    if (ICharacterRenderer* character = m_character.get())
        character->SetMaterialFloat(ID_COLOR_AMMOUNT, m_value);
}

} // namespace Vexmoor
