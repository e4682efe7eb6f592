#pragma once

#include <memory>

#include "game/weapons/AutoGunRelodable.h"

namespace Vexmoor::Weapons {

class WeaponRaycastDamage;

// The rotary gun: the reloadable automatic gun without a shot at the press (its barrels spin up
// first): the shot timer started by the press fires every 1 / shotsPerSecond while the trigger is
// held, and each time the animator enters a state tagged "SHOT_LOOP" with the trigger held it fires
// one more (its driver's OnStartLoopShot). One ray per shot of the current bullet, ragdoll on any
// bone.
//
// Attachments: the laser sight (IsLaser, IsLaserOn; its recoilFall lowers the recoil:
// recoil x (1 - fall / 100), worked out at each RecallAttachments) and two extended magazines, each
// setting the capacity while fitted; taking one off gives the default capacity back only when the
// other is not fitted either, and never cuts the magazine.
class Minigun final : public AutoGunRelodable
{
public:
    void Initialize() override;
    void InitializeAttachments() override;
    bool IsLaser() const override;
    bool IsLaserOn() const override { return IsLaser(); }
    void RecallAttachments() override;

    void CalculateRecoil();
    void OnEnableExtendedMag1();
    void OnDisableExtendedMag1();
    void OnEnableExtendedMag2();
    void OnDisableExtendedMag2();

protected:
    void OnDestroyed() override;

private:
    std::shared_ptr<WeaponRaycastDamage> m_damageInfo;
};

} // namespace Vexmoor::Weapons
