#pragma once

#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "game/core/FAudioClip.h"
#include "game/core/MinMax.h"
#include "game/core/RagdollBones.h"
#include "game/enemies/EnemySettings.h"
#include "game/world/BloodSettings.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor {

// The settings asset of the standard zombie ("Quorvel/Zombie/Default"): its stats, senses and attack,
// the hit reactions, the limbs, the dismemberment and disintegration pushes, the skins, blood and effects,
// the drops and the spread of its navigation destination. The defaults are the constructor's.
//
// Loading checks what the zombie relies on and names the field that is wrong: a `health` above 0, at
// least one skin in `material` and no empty entry there, and a positive
// `headshotBloodSplatterResolution`.
class ZombieSettings final : public EnemySettings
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

    ZombieSettings();
    ~ZombieSettings() override;

    float scale = 1.0f;
    float health = 100.0f;
    float damage = 30.0f;
    float viewDistance = 5.0f;
    float stopViewDistance = 10.0f;
    float attackDelay = 2.0f;
    float attackForce = 0.0f;
    float soundListenRadio = 15.0f;
    // Percent.
    float dropHeadProvavility = 35.0f;
    float idleTime = 3.0f;
    float travelDistance = 5.0f;
    float attackDistance = 3.0f;
    // Degrees, half-angle of the bite cone.
    float attackAngle = 30.0f;
    float dissolverSpeed = 5.0f;
    // Normalised time before a showing hit animation may be replaced.
    float minHitDuration = 0.1f;
    HitSettings hitSettings;
    float desintegrateProvavility = 0.5f;
    float desintegrateForceScaler = 0.5f;
    float desintegrateForceScalerExplosion = 5.0f;
    // Kept in the asset; nothing reads them.
    float mass = 80.0f;
    float drag = 0.5f;
    float heightToEnableRagdoll = 5.0f;
    bool disablePhysicDamage = false;
    BloodSettings bloodSplatter;
    int headshotBloodSplatterResolution = 100;
    bool isDesintegrateExplosion = true;
    // The skins; one is drawn per spawn.
    std::vector<engine::Ref<engine::Material>> material;
    BoneSettings head;
    BoneSettings rightUpperArm;
    BoneSettings rightLowerArm;
    BoneSettings leftUpperArm;
    BoneSettings leftLowerArm;
    BoneSettings rightUpperLeg;
    BoneSettings rightLowerLeg;
    BoneSettings leftUpperLeg;
    BoneSettings leftLowerLeg;
    engine::Ref<ParticleSettings> blood;
    engine::Ref<ParticleSettings> desintegrateExplosion;
    MinMax dropsCount{1.0f, 5.0f};
    // Kept in the asset; nothing reads them.
    engine::Ref<FAudioClip> footstepClip;
    engine::Ref<FAudioClip> attackClip;
    engine::Ref<FAudioClip> chaseClip;
    engine::Ref<FAudioClip> deathClip;
    float pathMinDistance = 5.0f;
    float pathMaxDistance = 10.0f;

    // The limb record of a bone; null for Hips, Spine and any value outside Head..LeftLowerLeg.
    const BoneSettings* GetBoneSettings(RagdollBones bone) const;

    // Loads the particle pools of `blood` and `desintegrateExplosion`.
    void Preload() override;

    void VisitFields(engine::FieldVisitor& visitor) override;
    // Throws engine::ContentException naming the asset and the field when a check above fails.
    void OnAfterLoad() override;
};

} // namespace Vexmoor
