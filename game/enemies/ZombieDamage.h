#pragma once

#include "game/core/IZombieDamage.h"
#include "game/core/RagdollBones.h"

namespace Vexmoor {

// A damage as a bone-aware zombie receives it: the blow the attacker made, tagged with the bone whose
// hit volume it struck. Every query forwards to the attacker's damage unchanged (IsRagdoll with the bone
// passed in the call, not the stored one). A small value built on each hit without allocation; it refers
// to the attacker's damage, so it lives only for the call that hands it over (OnHit), and one whose
// damageInfo is null must not be queried.
class ZombieDamage final : public IZombieDamage
{
public:
    RagdollBones bone = RagdollBones::Head;
    const IZombieDamage* damageInfo = nullptr;

    ZombieDamage() = default;
    ZombieDamage(RagdollBones boneValue, const IZombieDamage* damage) : bone(boneValue), damageInfo(damage) {}
    ZombieDamage(const ZombieDamage&) = default;
    ZombieDamage& operator=(const ZombieDamage&) = default;

    bool IsRagdoll(RagdollBones queried) const override { return damageInfo->IsRagdoll(queried); }
    bool IsBrutality() const override { return damageInfo->IsBrutality(); }
    bool IsCritical() const override { return damageInfo->IsCritical(); }
    DamageType GetDamageType() const override { return damageInfo->GetDamageType(); }
    float GetDamage(const IMortal& target) const override { return damageInfo->GetDamage(target); }
    engine::Vector3 GetPositon() const override { return damageInfo->GetPositon(); }
    engine::Vector3 GetDirection() const override { return damageInfo->GetDirection(); }
    Force GetForce(const IMortal& target) const override { return damageInfo->GetForce(target); }
    Script* GetAggressor() const override { return damageInfo->GetAggressor(); }
};

} // namespace Vexmoor
