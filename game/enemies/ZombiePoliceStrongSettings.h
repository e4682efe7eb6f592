#pragma once

#include "engine/core/FieldVisitor.h"
#include "game/enemies/ZombiePoliceSettings.h"

namespace Vexmoor {

// The settings asset of the strong police zombie ("Quorvel/Zombie/Police Strong"): the police kinds'
// tuning (ZombiePoliceSettings: stats, bite, armour, fury, dissolve, hit effect, and the loading checks)
// and its stances. The defaults are the constructor's.
class ZombiePoliceStrongSettings final : public ZombiePoliceSettings
{
public:
    ZombiePoliceStrongSettings();
    ~ZombiePoliceStrongSettings() override;

    // Seconds of the defence stance.
    float defenseDuration = 1.0f;
    // Seconds of the walk behind the shield after a stance or a stagger.
    float walkShielduration = 10.0f;

    void VisitFields(engine::FieldVisitor& visitor) override;
};

} // namespace Vexmoor
