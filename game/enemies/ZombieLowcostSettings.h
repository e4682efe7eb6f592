#pragma once

#include <optional>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "game/core/MinMax.h"
#include "game/core/RagdollBones.h"
#include "game/enemies/BaseZombieSettings.h"

namespace Vexmoor {

// The settings asset of the low-cost zombie ("Quorvel/Zombie/Low Cost", default file name "Zombie"): the
// fields every zombie kind has (BaseZombieSettings), the head, and what the blood splatter of the kind would
// use (kept, read by nothing).
//
// Loading checks what the zombie relies on and names the field that is wrong: a `health` above 0, at least
// one skin in `material` and no empty entry there, and a `head` record.
class ZombieLowcostSettings final : public BaseZombieSettings
{
public:
    ZombieLowcostSettings();
    ~ZombieLowcostSettings() override;

    // Read by nothing.
    std::vector<engine::Ref<engine::Texture>> bloodBrushs;
    MinMax splatDifussionAngle{-20.0f, 20.0f};
    float splatMaxDistance = 2.0f;
    // The head's health factor (of the zombie's health) and the multiplier of the blow that destroys it;
    // required.
    std::optional<BoneSettings> head;

    // The head record for Head; null for every other bone (and before a head is set).
    const BoneSettings* GetBoneSettings(RagdollBones bone) const;

    void VisitFields(engine::FieldVisitor& visitor) override;
    // Throws engine::ContentException naming the asset and the field when a check above fails.
    void OnAfterLoad() override;
};

} // namespace Vexmoor
