/*
 * Adds a magazine to the semi-automatic gun, counted as a share of the saved bullets rather than
 * on top of them. ReloadMagazine only raises m_isReload and starts the animation; the bullets
 * arrive when RealReloadMagazine is called, which refills through LoadBulletsInMagazine and lowers
 * the flag. While the flag is up, both gate queries answer false, so Shoot drops the press.
 * Subclasses change the reload by overriding the virtual steps.
 */
#include "game/weapons/SemiAutoGunRelodable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/weapons/AttachmentSettings.h"
#include "game/weapons/BulletSettings.h"
#include "game/weapons/WeaponRaycastDamage.h"
#include "game/weapons/WeaponRaycaster.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/animations/SemiAutoGunAnimator.h"
#include "game/weapons/detail/Magazine.h"

namespace Vexmoor::Weapons {

namespace {

constexpr int DOUBLE_MAGAZINE_FACTOR = 2;
constexpr float PERCENT = 100.0f;

} // namespace

int SemiAutoGunRelodable::DefaultMagazineCapacity() const
{
    return weaponSettings ? detail::DefaultCapacity(weaponSettings->gunSettings) : 0;
}

int SemiAutoGunRelodable::MagazineCapacity()
{
    // The default is taken once and stored. A capacity set earlier by SetMagazineCapacity, even 0,
    // counts as known and is not replaced.
    if (!m_magazineCapacity) m_magazineCapacity = DefaultMagazineCapacity();
    return *m_magazineCapacity;
}

void SemiAutoGunRelodable::RealReloadMagazine()
{
    LoadBulletsInMagazine();
    OnReloadMagazine();
}

void SemiAutoGunRelodable::Reload()
{
    ReloadMagazine();
}

void SemiAutoGunRelodable::SetMagazine(float bullets)
{
    m_magazineBullets = detail::ClampMagazine(bullets, MagazineCapacity());
}

void SemiAutoGunRelodable::InitLoadBulletsInMagazine()
{
    const bool unlimited = IsUnlimitedAmmo();
    // With a capacity of 30, 90 saved bullets give a magazine of 30 and 12 saved bullets give 12.
    m_magazineBullets = detail::RefilledMagazine(MagazineCapacity(), m_magazineBullets,
                                                 unlimited ? 0 : BulletsCount(), unlimited);
    m_isReload = false;
}

void SemiAutoGunRelodable::LoadBulletsInMagazine()
{
    InitLoadBulletsInMagazine();
}

void SemiAutoGunRelodable::ReloadMagazine()
{
    if (m_isReload) return;
    const int available = IsUnlimitedAmmo() ? UNLIMITED_AVAILABLE : BulletsCount();
    // The magazine is part of the saved count, so the difference is what lies outside it: 40 saved
    // with 12 loaded leaves 28 to draw on, while 12 saved with 12 loaded leaves nothing and no
    // reload starts.
    if (available - m_magazineBullets <= 0) return;
    if (m_magazineCapacity && m_magazineBullets == *m_magazineCapacity) return;
    // The flag goes up before OnReload, so a ReloadMagazine call made from that hook returns at
    // once.
    m_isReload = true;
    OnReload();
    if (auto* animator = dynamic_cast<Animations::SemiAutoGunRelodableAnimator*>(AnimatorController()))
        animator->Reload();
}

void SemiAutoGunRelodable::Rise()
{
    SemiAutoGun::Rise();
    // A reload cut short by a weapon swap leaves the flag up. It must fall before the call below,
    // which would otherwise return at its first test and leave the gun blocked.
    m_isReload = false;
    if (m_magazineBullets == 0 && (BulletsCount() > 0 || IsUnlimitedAmmo())) ReloadMagazine();
}

engine::Routine SemiAutoGunRelodable::ResetWeapon(SceneSettings* scene)
{
    co_await SemiAutoGun::ResetWeapon(scene);
    InitLoadBulletsInMagazine();
}

bool SemiAutoGunRelodable::IsShotEnabled() const
{
    return SemiAutoGun::IsShotEnabled() && !m_isReload;
}

bool SemiAutoGunRelodable::IsPendingShotEnabled() const
{
    return SemiAutoGun::IsPendingShotEnabled() && !m_isReload;
}

void SemiAutoGunRelodable::LastBulletFired()
{
    ReloadMagazine();
}

void SemiAutoGunRelodable::BulletDiscount()
{
    SemiAutoGun::BulletDiscount();
    // Both counts fall together, from 40 saved and 12 loaded to 39 and 11, so firing leaves the 28
    // bullets outside the magazine unchanged. With unlimited ammunition only the loaded count
    // falls.
    --m_magazineBullets;
}

void SemiAutoGunRelodable::SwitchDoubleForm(bool enable, AttachmentId doubleGun)
{
    if (enable) {
        SetMagazineCapacity(DOUBLE_MAGAZINE_FACTOR * DefaultMagazineCapacity());
        SetDoubleWeapon(true);
        // Without this attachment in the settings the gate keeps its current wait time.
        if (const AttachmentSettings* attachment = weaponSettings->GetAttachmentByID(doubleGun))
            SetEnabledShotDuration(attachment->doubleSettings.shotWaitTime);
        return;
    }
    SetMagazineCapacity(DefaultMagazineCapacity());
    // The default capacity must be restored first, since MagazineCapacity reads it here. With a
    // default of 15, a magazine of 22 is cut to 15, and the other 7 are not lost because the saved
    // count is not touched.
    m_magazineBullets = std::min(m_magazineBullets, MagazineCapacity());
    SetDoubleWeapon(false);
    SetEnabledShotDuration(weaponSettings->gunSettings.shotWaitTime);
}

std::shared_ptr<WeaponRaycastDamage> SemiAutoGunRelodable::InstallRaycasters(std::vector<RagdollBones> bones)
{
    // Both forms share this one packet, so a change made through the returned pointer affects the
    // single and the double raycaster alike.
    auto damageInfo = std::make_shared<WeaponRaycastDamage>(this, std::move(bones));
    if (m_singleWeapon) {
        auto raycaster = std::make_shared<WeaponRaycaster>(weaponSettings.get(), damageInfo);
        raycaster->SetBullet(CurrentBullet());
        m_singleWeapon->raycaster = raycaster;
    }
    if (m_doubleWeapon) {
        auto raycaster = std::make_shared<WeaponRaycaster>(weaponSettings.get(), damageInfo);
        raycaster->SetBullet(CurrentBullet());
        raycaster->SetShotAngle(weaponSettings->gunSettings.doubleWeaponSepareteShotAngle);
        m_doubleWeapon->raycaster = raycaster;
    }
    return damageInfo;
}

void SemiAutoGunRelodable::ResolvePelletShot()
{
    ResolveShot(0.0f);
    const BulletSettings* bullet = CurrentBullet();
    const int pellets = bullet != nullptr ? bullet->pelletsCount : 0;
    // With 8 pellets, 3 entries in m_missedShots record a success and 8 entries do not. Without a
    // current bullet the limit is 0, so the shot can never count as successful.
    RecordShot(static_cast<int>(m_missedShots.size()) < pellets);
}

void SemiAutoGunRelodable::ApplyRecoilFall(int fall)
{
    // Computed from the settings' recoil and not from m_recoil, so repeated calls do not add up: a
    // recoil of 2 with a fall of 25 gives 1.5 each time, and a fall of 0 restores 2.
    m_recoil = weaponSettings->gunSettings.recoil * (1.0f - static_cast<float>(fall) / PERCENT);
}

} // namespace Vexmoor::Weapons
