#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"
#include "game/enemies/ZombiePoliceSettings.h"

namespace Vexmoor {

// The settings asset of the riot police zombie ("Quorvel/Zombie/Police Riot"): the police kinds' tuning
// (ZombiePoliceSettings: stats, the ordinary attack, armour, fury, dissolve, hit effect, and the loading
// checks), the dash's blow and the dash. The defaults are the constructor's.
class ZombiePoliceRiotSettings final : public ZombiePoliceSettings
{
public:
    // The blows: an ordinary attack, or the dash that runs into the player.
    enum class DamageType : std::int32_t
    {
        Default = 0,
        Dash = 1,
    };

    ZombiePoliceRiotSettings();
    ~ZombiePoliceRiotSettings() override;

    float damageDash = 40.0f;
    float forceDash = 1000000.0f;
    // The period of the dash's reload.
    float dashReloadTime = 5.0f;
    // The longest dash, seconds.
    float dashMaxDurationTime = 4.0f;
    // The farthest target distance at which a dash starts.
    float dashMaxDistance = 10.0f;
    // The damage to take (strictly more) since the last dash before the next.
    float dashMinDamage = 40.0f;

    // damageDash for Dash, damage otherwise; forceDash or force alike.
    float GetDamage(DamageType type) const { return type == DamageType::Dash ? damageDash : damage; }
    float GetForce(DamageType type) const { return type == DamageType::Dash ? forceDash : force; }

    void VisitFields(engine::FieldVisitor& visitor) override;
};

} // namespace Vexmoor
