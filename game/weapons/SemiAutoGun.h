#pragma once

#include "engine/core/Ref.h"
#include "game/weapons/Gun.h"
#include "game/weapons/WeaponPendingShotController.h"

namespace Vexmoor::Weapons {

// A gun that fires one hitscan shot per press behind a fire-rate gate (WeaponPendingShotController,
// added to the weapon's object at initialisation with the gun block's shotWaitTime): a press with the
// gate open closes it and fires; a press while it is closed waits when nothing waits yet (the gate's
// reopening fires it); any further press is dropped. An empty gun sounds "Ammo Missing" (not while its
// reload animation plays) and its second empty press in a row, without unlimited ammunition, changes
// the weapon.
class SemiAutoGun : public Gun
{
public:
    // The press.
    void Shoot() override;
    void ReleaseShoot() override {}
    // The semi-automatic real shot: resolver at the recoil spread, noise, record (successful without a
    // missed shot), impacts, bullet spent with recoil, flash, shot sound, last bullet.
    void BeginRealShoot() override;
    void Rise() override;
    float CrossairRecoilPercentage() const override { return RecoilValue(); }
    void Initialize() override;

    // The gate is open.
    virtual bool IsShotEnabled() const;
    // No press waits at the gate.
    virtual bool IsPendingShotEnabled() const;
    // After each real shot.
    virtual void OnShot() {}

    // The single-shot sound ("/ShootSingle", or "/ShootSingleSilenced" when suppressed); a failure of
    // the audio facade is logged and the shot goes on.
    void PlayShotSound();
    void DisableShot();
    void ForceEnabledShoot();
    void SetEnabledShotDuration(float time);

    WeaponPendingShotController* PendingShot() const { return m_pendigShot.get(); }
    int MissingShots() const { return m_missingShots; }

protected:
    // "Ammo Missing" of the folder "Weapons".
    void PlayAmmoMissing();
    // Changes to the next weapon with the swap sound.
    void ChangeToNextWeapon();

    int m_missingShots = 0;
    engine::Ref<WeaponPendingShotController> m_pendigShot;
    bool m_isShotAnimationEnabled = true;
};

} // namespace Vexmoor::Weapons
