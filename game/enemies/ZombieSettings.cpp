/*
 * Carries the standard zombie's tuning from asset to game: the fields pass through a visitor by
 * name, are checked after loading, and the limb records are then looked up by bone.
 */
#include "game/enemies/ZombieSettings.h"

#include <string>

#include <fmt/format.h>

#include "engine/content/ContentException.h"

namespace Vexmoor {

ZombieSettings::ZombieSettings() = default;
ZombieSettings::~ZombieSettings() = default;

// The pointer leads into this settings object, not to a copy, so it is valid only as long as the
// settings live and all its holders see the same record. Callers must test for null. A further
// limb needs a member, a case here and a line in VisitFields.
const ZombieSettings::BoneSettings* ZombieSettings::GetBoneSettings(RagdollBones bone) const
{
    switch (bone) {
    case RagdollBones::Head:
        return &head;
    case RagdollBones::RightUpperArm:
        return &rightUpperArm;
    case RagdollBones::RightLowerArm:
        return &rightLowerArm;
    case RagdollBones::LeftUpperArm:
        return &leftUpperArm;
    case RagdollBones::LeftLowerArm:
        return &leftLowerArm;
    case RagdollBones::RightUpperLeg:
        return &rightUpperLeg;
    case RagdollBones::RightLowerLeg:
        return &rightLowerLeg;
    case RagdollBones::LeftUpperLeg:
        return &leftUpperLeg;
    case RagdollBones::LeftLowerLeg:
        return &leftLowerLeg;
    default:
        return nullptr;
    }
}

void ZombieSettings::VisitFields(engine::FieldVisitor& visitor)
{
    // Each key is a string separate from its member, so renaming a member leaves the key as it
    // was, while editing the string changes the name the visitor is given.
    BaseZombieSettings::VisitFields(visitor);
    engine::Field(visitor, "desintegrateForceScaler", desintegrateForceScaler);
    engine::Field(visitor, "desintegrateForceScalerExplosion", desintegrateForceScalerExplosion);
    engine::Field(visitor, "bloodSplatter", bloodSplatter);
    engine::Field(visitor, "headshotBloodSplatterResolution", headshotBloodSplatterResolution);
    engine::Field(visitor, "head", head);
    engine::Field(visitor, "rightUpperArm", rightUpperArm);
    engine::Field(visitor, "rightLowerArm", rightLowerArm);
    engine::Field(visitor, "leftUpperArm", leftUpperArm);
    engine::Field(visitor, "leftLowerArm", leftLowerArm);
    engine::Field(visitor, "rightUpperLeg", rightUpperLeg);
    engine::Field(visitor, "rightLowerLeg", rightLowerLeg);
    engine::Field(visitor, "leftUpperLeg", leftUpperLeg);
    engine::Field(visitor, "leftLowerLeg", leftLowerLeg);
    engine::Field(visitor, "pathMinDistance", pathMinDistance);
    engine::Field(visitor, "pathMaxDistance", pathMaxDistance);
}

void ZombieSettings::OnAfterLoad()
{
    BaseZombieSettings::OnAfterLoad();
    // Zero is refused along with negatives: 0 throws "must be above 0, got 0", 1 passes. The base
    // checks have already run, so an asset that fails both reports the base field.
    if (headshotBloodSplatterResolution <= 0)
        throw engine::ContentException(assetPath(), "headshotBloodSplatterResolution",
                                       "must be above 0, got " +
                                           std::to_string(headshotBloodSplatterResolution));
}

} // namespace Vexmoor
