#pragma once

#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "game/core/FAudioClip.h"
#include "game/core/MinMax.h"
#include "game/core/RagdollBones.h"
#include "game/enemies/BaseZombieSettings.h"
#include "game/world/BloodSettings.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor {

// The settings asset of the standard zombie ("Quorvel/Zombie/Default"): the fields every zombie kind has
// (BaseZombieSettings), the limbs, the dismemberment and disintegration pushes, blood splatter and the spread
// of its navigation destination. The defaults are the constructor's.
//
// Loading checks what the zombie relies on and names the field that is wrong: a `health` above 0, at
// least one skin in `material` and no empty entry there, and a positive
// `headshotBloodSplatterResolution`.
class ZombieSettings final : public BaseZombieSettings
{
public:
    ZombieSettings();
    ~ZombieSettings() override;

    float desintegrateForceScaler = 0.5f;
    float desintegrateForceScalerExplosion = 5.0f;
    BloodSettings bloodSplatter;
    int headshotBloodSplatterResolution = 100;
    BoneSettings head;
    BoneSettings rightUpperArm;
    BoneSettings rightLowerArm;
    BoneSettings leftUpperArm;
    BoneSettings leftLowerArm;
    BoneSettings rightUpperLeg;
    BoneSettings rightLowerLeg;
    BoneSettings leftUpperLeg;
    BoneSettings leftLowerLeg;
    float pathMinDistance = 5.0f;
    float pathMaxDistance = 10.0f;

    // The limb record of a bone; null for Hips, Spine and any value outside Head..LeftLowerLeg.
    const BoneSettings* GetBoneSettings(RagdollBones bone) const;

    void VisitFields(engine::FieldVisitor& visitor) override;
    // Throws engine::ContentException naming the asset and the field when a check above fails.
    void OnAfterLoad() override;
};

} // namespace Vexmoor
