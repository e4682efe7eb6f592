#pragma once

#include <memory>

#include "game/weapons/AutoGunRelodable.h"

namespace Vexmoor::Weapons {

class WeaponRaycastDamage;

// The submachine gun: the reloadable automatic gun with a dual-wield form that its double-gun
// attachment switches on. Both forms share one damage packet (ragdoll on any bone); each has its own
// single-ray resolver of the current bullet, the double form's shots turned to alternating sides by
// the gun block's doubleWeaponSepareteShotAngle. The capacity is the extended magazine's while it is
// fitted, else the default, doubled in the double form; taking off the extended magazine or the
// second gun cuts a fuller magazine. The fire rate is the same in both forms.
//
// Its fire loop starts with a one-shot start sound ("/ShootStart") before the loop; the suppressor
// makes every shot sound the silenced one. The laser sight only makes it IsLaser.
class Uzi final : public AutoGunRelodable
{
public:
    void Initialize() override;
    void InitializeAttachments() override;
    bool IsDouble() const override;
    bool IsSuppressed() const override;
    bool IsLaser() const override;
    bool IsLaserOn() const override { return IsLaser(); }
    // The start sound, the fire loop, then a single shot still playing fades out.
    void StartAudioGunLoop() override;

    // The single shot (the relay's shot-sound clip event).
    void PlayShotSound() { PlayShootSound(); }

    void OnEnableExtendedMag();
    void OnDisableExtendedMag();
    void OnEnableDoubleGun();
    void OnDisableDoubleGun();
    void OnEnableSuppressor() {}
    void OnDisableSuppressor() {}
    void OnEnableLaserSight() {}
    void OnDisableLaserSight() {}

private:
    // 2 in the double form, else 1.
    int FormFactor() const;

    std::shared_ptr<WeaponRaycastDamage> m_damageInfo;
};

} // namespace Vexmoor::Weapons
