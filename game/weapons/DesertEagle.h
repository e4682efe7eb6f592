#pragma once

#include <memory>

#include "game/weapons/IPhysicWeapon.h"
#include "game/weapons/SemiAutoGunRelodable.h"

namespace Vexmoor::Weapons {

class WeaponRaycastDamage;

// The Desert Eagle pistol: a reloadable semi-automatic gun with a dual-wield form that the double-gun
// attachment switches on (the magazine doubles and the gate's wait time becomes the attachment's) and a
// suppressor. Its attachment tests read the saved state only (no black list). Both forms share one
// damage packet (ragdoll only on the spine or the hips); the double form's ray is turned to
// alternating sides by the gun block's doubleWeaponSepareteShotAngle, and its shots alternate hands,
// left first. Its single form's driver stops the shot animation after four quick shots.
class DesertEagle final : public SemiAutoGunRelodable, public IPhysicWeapon
{
public:
    void Initialize() override;
    void InitializeAttachments() override;
    void BeginRealShoot() override;
    bool IsDouble() const override;
    bool IsSuppressed() const override;

    void OnEnableDoubleGun();
    void OnDisableDoubleGun();

private:
    std::shared_ptr<WeaponRaycastDamage> m_damageInfo;
};

} // namespace Vexmoor::Weapons
