#pragma once

#include "game/enemies/MeleeZombieSettings.h"

namespace Vexmoor {

// The settings asset of the monk zombie ("Quorvel/Zombie/Monk"): the walking melee zombie's tuning
// (MeleeZombieSettings) and its aura, the monk buff it keeps on a player within effectDistance. The
// defaults are the constructor's.
class ZombieSpecialMonkSettings final : public MeleeZombieSettings
{
public:
    ZombieSpecialMonkSettings();
    ~ZombieSpecialMonkSettings() override;

    // The aura's radius around the monk.
    float effectDistance = 6.0f;
    // Seconds a buff lasts after its last renewal.
    float effectDuraction = 3.0f;
    // The buffed player's speed factor.
    float effectSpeedMultiplier = 0.5f;
    // Damage per second to the buffed player.
    float effectDamagePerScond = 0.0f;

    void VisitFields(engine::FieldVisitor& visitor) override;
};

} // namespace Vexmoor
