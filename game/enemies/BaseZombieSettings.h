#pragma once

#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "game/core/FAudioClip.h"
#include "game/core/MinMax.h"
#include "game/enemies/EnemySettings.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor {

// What the settings assets of the standard and the low-cost zombie share: the stats, senses and attack,
// the hit reactions, the skins, blood and the blow-apart effect, the drops and the clips. The defaults are
// the constructor's; the fields marked below are kept in the asset and read by nothing.
class BaseZombieSettings : public EnemySettings
{
public:
    // A limb: whether it can come off, its health as a factor of the zombie's, and the multiplier of the
    // blow that takes it off.
    struct BoneSettings
    {
        bool isDestroy = true;
        float health = 20.0f;
        float bonusDamage = 1.5f;

        void VisitFields(engine::FieldVisitor& visitor);
    };

    // The hit window: with `enabled`, a hit starts a hit reaction only once the damage summed within
    // `disableHitTime` seconds exceeds `maxDamage`, and past `backwardDamage` the reaction is the
    // backward stagger.
    struct HitSettings
    {
        bool enabled = false;
        float disableHitTime = 5.0f;
        float maxDamage = 50.0f;
        float backwardDamage = 100.0f;

        void VisitFields(engine::FieldVisitor& visitor);
    };

    ~BaseZombieSettings() override;

    float scale = 1.0f;
    float health = 100.0f;
    float damage = 30.0f;
    float viewDistance = 5.0f;
    float stopViewDistance = 10.0f;
    float attackDelay = 2.0f;
    float attackForce = 0.0f;
    float soundListenRadio = 15.0f;
    // Percent (the low-cost zombie reads nothing of it).
    float dropHeadProvavility = 35.0f;
    float idleTime = 3.0f;
    float travelDistance = 5.0f;
    float attackDistance = 3.0f;
    // Degrees, half-angle of the attack cone.
    float attackAngle = 30.0f;
    float dissolverSpeed = 5.0f;
    // Normalised time before a showing hit animation may be replaced.
    float minHitDuration = 0.1f;
    HitSettings hitSettings;
    float desintegrateProvavility = 0.5f;
    // Kept in the asset; nothing reads them.
    float mass = 80.0f;
    float drag = 0.5f;
    float heightToEnableRagdoll = 5.0f;
    bool disablePhysicDamage = false;
    bool isDesintegrateExplosion = true;
    // The skins; one is drawn per spawn.
    std::vector<engine::Ref<engine::Material>> material;
    engine::Ref<ParticleSettings> blood;
    engine::Ref<ParticleSettings> desintegrateExplosion;
    MinMax dropsCount{1.0f, 5.0f};
    // Kept in the asset; nothing reads them (the animation events pass their own clips).
    engine::Ref<FAudioClip> footstepClip;
    engine::Ref<FAudioClip> attackClip;
    engine::Ref<FAudioClip> chaseClip;
    // The held voice of a death.
    engine::Ref<FAudioClip> deathClip;

    // Loads the particle pools of `blood` and `desintegrateExplosion`.
    void Preload() override;

    void VisitFields(engine::FieldVisitor& visitor) override;
    // Throws engine::ContentException naming the asset and the field unless there is at least one skin, no
    // empty one, and a health above 0.
    void OnAfterLoad() override;

protected:
    BaseZombieSettings();
};

} // namespace Vexmoor
