#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "game/core/FAudioClip.h"
#include "game/core/MinMax.h"
#include "game/enemies/EnemySettings.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor {

// The tuning that the settings assets of the zombies that die in a blast share (the fat's and the
// kamikaze's): health, the blast and the effects. The defaults are the constructor's.
//
// Loading checks that `health` is above 0 (a zombie of no health would spawn dead) and names the asset
// and the field otherwise.
class ExplodingZombieSettings : public EnemySettings
{
public:
    ~ExplodingZombieSettings() override;

    float health = 100.0f;
    float explosionRadius = 3.0f;
    float explosionForce = 500.0f;
    float explosionDamage = 40.0f;
    engine::Ref<ParticleSettings> explosionParticle;
    // Only its `sound` is played (in the "Enemies" / "Zombie Fat" folder).
    engine::Ref<FAudioClip> explosionAudio;
    // Kept in the asset; nothing reads them.
    std::vector<engine::Ref<engine::Texture>> bloodBrushs;
    float bloodAngle = 20.0f;
    float bloodDistance = 10.0f;
    float bloodBrushScale = 3.0f;
    // The hit effect.
    engine::Ref<ParticleSettings> blood;
    // Kept in the asset; nothing reads them: these zombies drop nothing.
    float dropProbability = 20.0f;
    MinMax dropCount{1.0f, 1.0f};

    // Loads the particle pools of `explosionParticle` and `blood`.
    void Preload() override;

    void VisitFields(engine::FieldVisitor& visitor) override;
    // Throws engine::ContentException naming the asset and the field when the check above fails.
    void OnAfterLoad() override;

protected:
    ExplodingZombieSettings();
};

} // namespace Vexmoor
