#pragma once

#include "game/enemies/ExplodingZombieSettings.h"

namespace Vexmoor::Enemies::SpecialKamikaze {

// The settings asset of the kamikaze zombie ("Quorvel/Zombie/Kamikaze"): the exploding zombie's tuning
// (ExplodingZombieSettings, whose explosionDamage is its blast's) and the distance at which it blows
// itself up. The defaults are the constructor's.
class ZombieSpecialKamikazeSettings final : public ExplodingZombieSettings
{
public:
    ZombieSpecialKamikazeSettings();
    ~ZombieSpecialKamikazeSettings() override;

    // The kamikaze blows itself up within this distance of its target.
    float attackRadius = 1.0f;

    void VisitFields(engine::FieldVisitor& visitor) override;
};

} // namespace Vexmoor::Enemies::SpecialKamikaze
