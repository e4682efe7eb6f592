#include "game/weapons/SemiAutoGunRelodable.h"

#include "game/weapons/WeaponSettings.h"
#include "game/weapons/animations/SemiAutoGunAnimator.h"
#include "game/weapons/detail/Magazine.h"

namespace Vexmoor::Weapons {

int SemiAutoGunRelodable::DefaultMagazineCapacity() const
{
    return weaponSettings ? detail::DefaultCapacity(weaponSettings->gunSettings) : 0;
}

int SemiAutoGunRelodable::MagazineCapacity()
{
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
    if (available - m_magazineBullets <= 0) return;
    if (m_magazineCapacity && m_magazineBullets == *m_magazineCapacity) return;
    m_isReload = true;
    OnReload();
    if (auto* animator = dynamic_cast<Animations::SemiAutoGunRelodableAnimator*>(AnimatorController()))
        animator->Reload();
}

void SemiAutoGunRelodable::Rise()
{
    SemiAutoGun::Rise();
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
    --m_magazineBullets;
}

} // namespace Vexmoor::Weapons
