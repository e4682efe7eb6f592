#pragma once

#include "engine/core/Ref.h"
#include "game/enemies/EnemySettings.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor {

// The tuning that the settings assets of the walking melee zombies share (the monk's and the
// inspector's): health, the bite, the dissolve and the hit effect. The defaults are the constructor's.
//
// Loading checks that `health` is above 0 (a zombie of no health would spawn dead) and names the asset
// and the field otherwise.
class MeleeZombieSettings : public EnemySettings
{
public:
    ~MeleeZombieSettings() override;

    float health = 100.0f;
    // The bite's base damage.
    float damage = 40.0f;
    // The bite's reach, added to the target's radius.
    float attackDistance = 1.0f;
    // Half-angle of the bite's cone, degrees.
    float attackAngle = 30.0f;
    // Seconds between two bite animations.
    float attackDelay = 2.0f;
    // Dissolve progress per second.
    float dissolverSpeed = 5.0f;
    // The hit effect.
    engine::Ref<ParticleSettings> blood;

    // Loads the particle pool of `blood`.
    void Preload() override;

    void VisitFields(engine::FieldVisitor& visitor) override;
    // Throws engine::ContentException naming the asset and the field when the check above fails.
    void OnAfterLoad() override;

protected:
    MeleeZombieSettings();
};

} // namespace Vexmoor
