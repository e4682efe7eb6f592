#pragma once

#include <memory>

#include "game/weapons/SemiAutoGunRelodable.h"

namespace Vexmoor::Weapons {

class WeaponRaycastDamage;

// The Beretta pistol: a reloadable semi-automatic gun with a dual-wield form that the double-gun
// attachment switches on (the magazine doubles and the gate's wait time becomes the attachment's),
// a suppressor and a laser sight whose recoilFall lowers the recoil. Its attachment tests (double,
// suppressed, laser) also require that the attachment is not on the scene's black list. Both forms
// share one damage packet (ragdoll on any bone); the double form's ray is turned to alternating sides
// by the gun block's doubleWeaponSepareteShotAngle, and its shots alternate hands, left first.
class Beretta final : public SemiAutoGunRelodable
{
public:
    void Initialize() override;
    void InitializeAttachments() override;
    void RecallAttachments() override;
    void BeginRealShoot() override;
    bool IsDouble() const override;
    bool IsSuppressed() const override;
    bool IsLaser() const override;
    bool IsLaserOn() const override { return IsLaser(); }

    void OnEnableDoubleGun();
    void OnDisableDoubleGun();
    // recoil x (1 - fall / 100), the fall being the laser's recoilFall while the laser is on, else 0.
    void CalculateRecoil();

private:
    bool IsAttachmentOn(AttachmentId id) const;

    std::shared_ptr<WeaponRaycastDamage> m_damageInfo;
};

} // namespace Vexmoor::Weapons
