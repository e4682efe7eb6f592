#pragma once

#include "game/enemies/ExplodingZombieSettings.h"

namespace Vexmoor {

// The settings asset of the fat zombie ("Quorvel/Zombie/Fat"): the exploding zombie's tuning
// (ExplodingZombieSettings) and the spray. The defaults are the constructor's.
class ZombieSpecialFatSettings final : public ExplodingZombieSettings
{
public:
    ZombieSpecialFatSettings();
    ~ZombieSpecialFatSettings() override;

    // Per spray particle that touches the player.
    float damage = 40.0f;
    // The fat stops and sprays within this distance of its target.
    float attackRadius = 2.0f;
    // Kept in the asset; the spray is renewed every 4 s whatever it says.
    float attackDelay = 2.0f;

    void VisitFields(engine::FieldVisitor& visitor) override;
};

} // namespace Vexmoor
