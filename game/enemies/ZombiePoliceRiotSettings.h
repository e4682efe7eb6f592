#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/enemies/EnemySettings.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor {

// The settings asset of the riot police zombie ("Quorvel/Zombie/Police Riot"): its stats, its two
// blows (the ordinary attack and the dash), the armour, the dash and the dissolve. The defaults are the
// constructor's.
//
// Loading refuses, naming the file and the field, a `health` or a `dissolverSpeed` of 0 or less (a
// zombie spawned dead, or a corpse that never dissolves and so never leaves its wave).
class ZombiePoliceRiotSettings final : public EnemySettings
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

    float health = 100.0f;
    float damage = 40.0f;
    float force = 100.0f;
    float damageDash = 40.0f;
    float forceDash = 1000000.0f;
    // The share of an explosion's damage that the standing shield keeps off the body.
    float shieldAbsorgExplosiveDamage = 0.6f;
    // The attack's reach, added to the target's radius.
    float attackDistance = 1.0f;
    // The attack cone's half-angle, degrees.
    float attackAngle = 30.0f;
    float shieldHealth = 400.0f;
    float helmetHealth = 100.0f;
    // Seconds between two attacks.
    float attackDelay = 2.0f;
    // Seconds without a new stagger after one.
    float furyDuration = 8.0f;
    // Dissolve progress per second.
    float dissolverSpeed = 5.0f;
    // The period of the dash's reload.
    float dashReloadTime = 5.0f;
    // The longest dash, seconds.
    float dashMaxDurationTime = 4.0f;
    // The farthest target distance at which a dash starts.
    float dashMaxDistance = 10.0f;
    // The damage to take (strictly more) since the last dash before the next.
    float dashMinDamage = 40.0f;
    // The hit effect.
    engine::Ref<ParticleSettings> blood;

    // damageDash for Dash, damage otherwise; forceDash or force alike.
    float GetDamage(DamageType type) const { return type == DamageType::Dash ? damageDash : damage; }
    float GetForce(DamageType type) const { return type == DamageType::Dash ? forceDash : force; }

    // Loads the hit effect.
    void Preload() override;

    void VisitFields(engine::FieldVisitor& visitor) override;
    void OnAfterLoad() override;
};

} // namespace Vexmoor
