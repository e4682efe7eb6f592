#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/enemies/EnemySettings.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor {

// The settings asset of the strong police zombie ("Quorvel/Zombie/Police Strong"): its stats, bite,
// armour, stances and dissolve. The defaults are the constructor's.
//
// Loading refuses, naming the file and the field, a `health` or a `dissolverSpeed` of 0 or less (a
// zombie spawned dead, or a corpse that never dissolves and so never leaves its wave).
class ZombiePoliceStrongSettings final : public EnemySettings
{
public:
    ZombiePoliceStrongSettings();
    ~ZombiePoliceStrongSettings() override;

    float health = 100.0f;
    float damage = 40.0f;
    // The push of a bite.
    float force = 100.0f;
    // The share of an explosion's damage that the standing shield keeps off the body.
    float shieldAbsorgExplosiveDamage = 0.6f;
    // The bite's reach, added to the target's radius.
    float attackDistance = 1.0f;
    // The bite cone's half-angle, degrees.
    float attackAngle = 30.0f;
    float shieldHealth = 400.0f;
    float helmetHealth = 100.0f;
    // Seconds between two bites.
    float attackDelay = 2.0f;
    // Seconds of the defence stance.
    float defenseDuration = 1.0f;
    // Seconds of the walk behind the shield after a stance or a stagger.
    float walkShielduration = 10.0f;
    // Seconds without a new stagger after one.
    float furyDuration = 8.0f;
    // Dissolve progress per second.
    float dissolverSpeed = 5.0f;
    // The hit effect.
    engine::Ref<ParticleSettings> blood;

    // Loads the hit effect.
    void Preload() override;

    void VisitFields(engine::FieldVisitor& visitor) override;
    void OnAfterLoad() override;
};

} // namespace Vexmoor
