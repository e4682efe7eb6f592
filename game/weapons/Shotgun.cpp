/*
 * Fires pellet shots and reloads one shell at a time in a looping animation. ReloadMagazine starts
 * the loop, each LoadBulletsInMagazine call adds at most one shell, and the loop ends when no more
 * can be loaded or when a press interrupts it. The first shell loaded already lowers m_isReload,
 * so the gun can fire before the magazine is full. Unlike the base version, Shoot does not queue a
 * press that finds the gate closed.
 */
#include "game/weapons/Shotgun.h"

#include <cmath>

#include "game/weapons/WeaponPelletRaycaster.h"
#include "game/weapons/WeaponRaycastDamage.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/animations/ShotgunAnimator.h"

namespace Vexmoor::Weapons {

void Shotgun::Initialize()
{
    SemiAutoGunRelodable::Initialize();
    m_damageInfo = std::make_shared<WeaponRaycastDamage>(
        this, std::vector<RagdollBones>{RagdollBones::Spine, RagdollBones::Hips});
    if (m_singleWeapon) {
        auto raycaster = std::make_shared<WeaponPelletRaycaster>(weaponSettings.get(), m_damageInfo, 1, 0.0f);
        raycaster->SetBullet(CurrentBullet());
        m_singleWeapon->raycaster = raycaster;
    }
    SetDoubleWeapon(false);
}

bool Shotgun::IsSuppressed() const
{
    return weaponSettings && weaponSettings->IsEnableAttachment(AttachmentId::ShotgunSuppressor);
}

bool Shotgun::IsReloadLooping() const
{
    const auto* animator = dynamic_cast<const Animations::ShotgunAnimator*>(AnimatorController());
    return animator != nullptr && animator->IsReloading();
}

void Shotgun::SetReloadLoop(bool status)
{
    if (auto* animator = dynamic_cast<Animations::ShotgunAnimator*>(AnimatorController()))
        animator->Reload(status);
}

void Shotgun::Shoot()
{
    if (IsShotEnabled()) {
        DisableShot();
        if (m_magazineBullets > 0) {
            if (auto* animator = dynamic_cast<Animations::ShotgunAnimator*>(AnimatorController()))
                animator->Shoot();
            ExecuteShootParticle();
            BeginRealShoot();
            StartAimAnimation();
            m_missingShots = 0;
        } else {
            if (!IsReloadLooping()) PlayAmmoMissing();
            if (m_missingShots > 0) ChangeToNextWeapon();
            ++m_missingShots;
        }
    }
    // Reached on each press, even with the gate closed, so a press can break off the loop. The
    // test for one shell spares the reload that the last shot has just started, as the magazine is
    // then empty.
    if (IsReloadLooping() && m_magazineBullets >= 1) SetReloadLoop(false);
}

void Shotgun::BeginRealShoot()
{
    if (m_magazineBullets <= 0) return;
    ResolvePelletShot();
    BulletFired();
    UpdateWeaponBulletsCountHud();
    // BulletFired has already lowered the count, so the shot that empties the magazine starts the
    // reload itself.
    if (m_magazineBullets == 0) LastBulletFired();
    PlayShotSound();
}

void Shotgun::ReloadMagazine()
{
    // All conditions must hold: a saved bullet outside the magazine, a capacity already known, and
    // room left. With 20 saved, 5 loaded and a capacity of 6 the loop starts; with 5 saved it does
    // not.
    if (BulletsCount() > m_magazineBullets && m_magazineCapacity && *m_magazineCapacity > m_magazineBullets) {
        m_isReload = true;
        SetReloadLoop(true);
    }
}

void Shotgun::LoadBulletsInMagazine()
{
    const int saved = BulletsCount();
    const int before = m_magazineBullets;
    const float capacity = weaponSettings ? weaponSettings->gunSettings.defaultMagazineCapacity : 0.0f;
    if (saved - m_magazineBullets > 0 && capacity > static_cast<float>(m_magazineBullets)) {
        m_isReload = false;
        ++m_magazineBullets;
        // Opens the gate at once, so a shell just loaded can be fired without waiting out the
        // previous shot.
        ForceEnabledShoot();
    }
    // The first test uses the count from before this shell. With 20 saved and a capacity of 6,
    // going from 5 to 6 fills the magazine and stops the loop now. With 3 saved, going from 2 to 3
    // lets it run on, and the next call adds nothing and stops it.
    if (saved - before <= 0 || capacity <= static_cast<float>(m_magazineBullets)) SetReloadLoop(false);
}

void Shotgun::Rise()
{
    SemiAutoGunRelodable::Rise();
    m_missingShots = 0;
}

} // namespace Vexmoor::Weapons
