#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"
#include "game/weapons/AutoGunRelodable.h"

namespace Vexmoor::Weapons {

class MeleeWeaponRaycaster;
class WeaponRaycastDamage;

// The automatic rifle with a bayonet: the reloadable automatic gun (one ray per shot of the current
// bullet, ragdoll on any bone) whose secondary fire, while the bayonet is fitted, plays the stab
// ("attack", unless a stab plays already). The stab clip's event (OnMeleeWeaponHit) resolves the blow
// with a melee resolver at the bayonet (the first part of the weapon whose name contains the bayonet
// attachment's objectName, ignoring case), of the definition's meleeSettings box and the attachment's
// meleeSettings damage and force; a blow that hits plays "Stab" of "8-AK47". A weapon without the
// bayonet's part stabs nothing.
//
// Two extended magazines, each setting the capacity while fitted; taking one off gives the default
// capacity back only when the other is not fitted either, and never cuts the magazine (a rise does).
class Ak47 final : public AutoGunRelodable
{
public:
    void Initialize() override;
    void InitializeAttachments() override;
    void SecondaryShoot() override;
    bool IsSecondaryShootEnable() const override;

    // The stab's hit.
    void OnMeleeWeaponHit();

    void OnEnableExtendedMag();
    void OnDisableExtendedMag();
    void OnEnableExtendedMag2();
    void OnDisableExtendedMag2();

    engine::Transform* Bayonet() const { return m_bayoneta.get(); }
    MeleeWeaponRaycaster* MeleeRaycaster() const { return m_meleeRaycaster.get(); }

private:
    void OnAttack(bool applyDamage);

    engine::Ref<engine::Transform> m_bayoneta;
    std::shared_ptr<WeaponRaycastDamage> m_damageInfo;
    std::shared_ptr<MeleeWeaponRaycaster> m_meleeRaycaster;
};

} // namespace Vexmoor::Weapons
