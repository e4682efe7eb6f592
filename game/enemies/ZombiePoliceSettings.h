#pragma once

#include "engine/core/Ref.h"
#include "game/enemies/EnemySettings.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor {

// The tuning that the settings assets of the two armoured police zombies share (the strong's and the
// riot's, a C++ base only: the assets' types are the kinds' own): the stats, the blow, the armour, the
// fury, the dissolve and the hit effect. The defaults are the constructor's. Each kind visits these fields
// among its own, in its asset's order.
//
// Loading refuses, naming the file and the field, a `health` or a `dissolverSpeed` of 0 or less (a zombie
// spawned dead, or a corpse that never dissolves and so never leaves its wave).
class ZombiePoliceSettings : public EnemySettings
{
public:
    ~ZombiePoliceSettings() override;

    float health = 100.0f;
    // The base damage of an ordinary attack.
    float damage = 40.0f;
    // The push of an ordinary attack.
    float force = 100.0f;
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
    // The hit effect.
    engine::Ref<ParticleSettings> blood;

    // Loads the hit effect.
    void Preload() override;
    // Throws engine::ContentException naming the asset and the field when the checks above fail.
    void OnAfterLoad() override;

protected:
    ZombiePoliceSettings();
};

} // namespace Vexmoor
