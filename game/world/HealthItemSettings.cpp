/*
 * Rolls health and shield separately at each use and grants both in one call; with the default
 * ranges health is 60 to 95 and shield is 0.
 */
#include "game/world/HealthItemSettings.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

HealthItemSettings::HealthItemSettings() = default;

void HealthItemSettings::Excecute(Player::PlayerHandler& player)
{
    player.AddHealthAndShield(m_health.RandomInt(), m_shield.RandomInt());
}

void HealthItemSettings::VisitFields(engine::FieldVisitor& visitor)
{
    PlayerItemSettings::VisitFields(visitor);
    engine::Field(visitor, "m_health", m_health);
    engine::Field(visitor, "m_shield", m_shield);
}

} // namespace Vexmoor
