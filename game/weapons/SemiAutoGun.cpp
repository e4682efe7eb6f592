/*
 * Turns presses into single shots behind the gate m_pendigShot. Shoot serves both the button and
 * the gate's OnShoot event, so a press that waited runs through the same checks as a fresh one. An
 * open gate leads to BeginRealShoot or, without ammunition, to the empty-press branch, which
 * counts in m_missingShots; a closed gate can hold one press. Rise opens the gate and clears that
 * count.
 */
#include "game/weapons/SemiAutoGun.h"

#include "engine/scene/GameObject.h"
#include "game/core/AudioManager.h"
#include "game/core/Log.h"
#include "game/player/PlayerHandler.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/animations/SemiAutoGunAnimator.h"

namespace Vexmoor::Weapons {

void SemiAutoGun::Initialize()
{
    Gun::Initialize();
    m_pendigShot = gameObject()->AddComponent<WeaponPendingShotController>();
    m_pendigShot->SetWaitTime(weaponSettings ? weaponSettings->gunSettings.shotWaitTime : 0.0f);
    // The wait time and the handler are both set before the controller is initialised.
    m_pendigShot->OnShoot.Add(this, &SemiAutoGun::Shoot);
    m_pendigShot->Intialize();
}

bool SemiAutoGun::IsShotEnabled() const
{
    return m_pendigShot && m_pendigShot->IsShotEnable();
}

// True means that a new press may be queued, not that one is waiting. It is also false without a
// gate, which lets Shoot use m_pendigShot unchecked in that branch.
bool SemiAutoGun::IsPendingShotEnabled() const
{
    return m_pendigShot && !m_pendigShot->IsPendingShot();
}

void SemiAutoGun::Shoot()
{
    if (IsShotEnabled()) {
        // The gate closes before the ammunition check, so an empty press also has to wait out the
        // shot time before the next one counts.
        DisableShot();
        if (BulletsAreAvailableToShoot()) {
            if (m_isShotAnimationEnabled)
                if (auto* animator = dynamic_cast<Animations::GunAnimator*>(AnimatorController()))
                    animator->Shoot();
            BeginRealShoot();
            StartAimAnimation();
            OnShot();
            m_missingShots = 0;
        } else {
            const auto* reloadable =
                dynamic_cast<Animations::SemiAutoGunRelodableAnimator*>(AnimatorController());
            // A gun whose animator is not a reloadable one gives null here and sounds on each
            // empty press.
            if (reloadable == nullptr || !reloadable->IsReloading()) PlayAmmoMissing();
            // The first empty press finds 0, only sounds and leaves 1; the second finds 1 and
            // changes the weapon. A real shot or a raise in between starts the count again.
            if (m_missingShots > 0 && !IsUnlimitedAmmo()) ChangeToNextWeapon();
            ++m_missingShots;
        }
    } else if (IsPendingShotEnabled()) {
        m_pendigShot->EnablePendingShoot();
    }
}

void SemiAutoGun::BeginRealShoot()
{
    ResolveShot(m_recoil * RecoilValue());
    RecordShot(m_missedShots.empty());
    BulletFired();
    UpdateWeaponBulletsCountHud();
    ExecuteShootParticle();
    PlayShotSound();
    // Asked after BulletFired has spent the bullet, so the shot that empties the gun is the one
    // that reports it.
    if (!BulletsAreAvailableToShoot()) LastBulletFired();
}

void SemiAutoGun::Rise()
{
    Gun::Rise();
    // Opening the gate here keeps a wait left from before the weapon was put away from delaying
    // the first shot.
    ForceEnabledShoot();
    m_missingShots = 0;
}

void SemiAutoGun::PlayShotSound()
{
    AudioManager* audio = AudioManager::Instance();
    if (audio == nullptr || !weaponSettings) return;
    try {
        audio->Shoot(weaponSettings->name(), IsSuppressed());
    } catch (const std::exception& error) {
        Log::Error(error.what());
    }
}

void SemiAutoGun::DisableShot()
{
    if (m_pendigShot) m_pendigShot->DisableShot();
}

void SemiAutoGun::ForceEnabledShoot()
{
    if (m_pendigShot) m_pendigShot->ForceEnabledShoot();
}

void SemiAutoGun::SetEnabledShotDuration(float time)
{
    if (m_pendigShot) m_pendigShot->SetWaitTime(time);
}

void SemiAutoGun::PlayAmmoMissing()
{
    if (AudioManager* audio = AudioManager::Instance()) audio->Play("Weapons", "", "Ammo Missing");
}

void SemiAutoGun::ChangeToNextWeapon()
{
    if (Player::PlayerHandler* player = Player::PlayerHandler::Instance()) player->ChangeWeapon(true);
}

} // namespace Vexmoor::Weapons
