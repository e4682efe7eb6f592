/*
 * Adds a magazine and a reload state to the automatic gun. The magazine count decides whether a
 * shot is possible, while the saved bullets decide whether a reload can start. ReloadMagazine only
 * releases the trigger, raises m_isReload and asks the animator to play; the bullets arrive later,
 * when LoadBulletsInMagazine refills and lowers the flag. Both counts fall with each shot, since
 * the magazine is a share of the saved bullets.
 */
#include "game/weapons/AutoGunRelodable.h"

#include <algorithm>

#include "game/weapons/AttachmentSettings.h"
#include "game/weapons/WeaponRaycastDamage.h"
#include "game/weapons/WeaponRaycaster.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/animations/AutoGunAnimator.h"
#include "game/weapons/detail/Magazine.h"

namespace Vexmoor::Weapons {

int AutoGunRelodable::DefaultMagazineCapacity() const
{
    return weaponSettings ? detail::DefaultCapacity(weaponSettings->gunSettings) : 0;
}

int AutoGunRelodable::MagazineCapacity()
{
    // The default is read on first use and then stored, so later calls return the stored value
    // until SetMagazineCapacity replaces it.
    if (!m_magazineCapacity) m_magazineCapacity = DefaultMagazineCapacity();
    return *m_magazineCapacity;
}

void AutoGunRelodable::SetMagazine(float bullets)
{
    m_magazineBullets = detail::ClampMagazine(bullets, MagazineCapacity());
}

void AutoGunRelodable::ReloadMagazine()
{
    if (m_isReload) return;
    const int available = IsUnlimitedAmmo() ? UNLIMITED_AVAILABLE : BulletsCount();
    // With 50 saved and 12 in the magazine, 38 lie outside and the reload goes on; with 12 and 12
    // nothing is left to load.
    if (available - m_magazineBullets <= 0) return;
    // With unlimited ammunition the previous test sees 10000 available, so this one is what stops
    // a reload of a full magazine.
    if (m_magazineCapacity && m_magazineBullets == *m_magazineCapacity) return;
    ReleaseShoot();
    m_isReload = true;
    if (auto* animator = dynamic_cast<Animations::AutoGunRelodableAnimator*>(AnimatorController()))
        animator->Reload();
    ClearShellParticle();
}

void AutoGunRelodable::LoadBulletsInMagazine()
{
    const bool unlimited = IsUnlimitedAmmo();
    m_magazineBullets = detail::RefilledMagazine(MagazineCapacity(), m_magazineBullets,
                                                 unlimited ? 0 : BulletsCount(), unlimited);
    m_isReload = false;
}

void AutoGunRelodable::Rise()
{
    AutoGun::Rise();
    // Must precede ReloadMagazine, which returns at once while the flag is set; an interrupted
    // reload could then never start again.
    m_isReload = false;
    if (m_magazineBullets == 0 && (BulletsCount() > 0 || IsUnlimitedAmmo())) ReloadMagazine();
    if (m_magazineCapacity && *m_magazineCapacity < m_magazineBullets)
        m_magazineBullets = *m_magazineCapacity;
}

engine::Routine AutoGunRelodable::ResetWeapon(SceneSettings* scene)
{
    // The base reset is awaited first, so the refill works from the state it leaves behind.
    co_await AutoGun::ResetWeapon(scene);
    LoadBulletsInMagazine();
}

bool AutoGunRelodable::IsShotEnabled() const
{
    return AutoGun::IsShotEnabled() && !m_isReload;
}

void AutoGunRelodable::LastBulletFired()
{
    // Released here as well because ReloadMagazine returns before its own release when no bullets
    // remain, which would leave the shot timer running.
    ReleaseShoot();
    ReloadMagazine();
}

void AutoGunRelodable::BulletDiscount()
{
    AutoGun::BulletDiscount();
    // Both counts drop together, so 50 saved and 12 loaded become 49 and 11, and the 38 outside
    // are unchanged.
    --m_magazineBullets;
}

void AutoGunRelodable::CroshairReaction()
{
    SetCrossairRecoilPercentage(RecoilValue());
}

int AutoGunRelodable::AttachmentCapacity(AttachmentId id) const
{
    const AttachmentSettings* attachment = weaponSettings ? weaponSettings->GetAttachmentByID(id) : nullptr;
    return attachment != nullptr ? attachment->magazineSettings.magazineCapacity : 0;
}

void AutoGunRelodable::CutMagazine()
{
    // The saved bullets are not touched: cutting 50 to a capacity of 30 puts 20 back outside the
    // magazine, ready for a reload.
    m_magazineBullets = std::min(m_magazineBullets, MagazineCapacity());
}

void AutoGunRelodable::RestoreDefaultCapacity()
{
    SetMagazineCapacity(DefaultMagazineCapacity());
    CutMagazine();
}

void AutoGunRelodable::ExtendedMagRemoved(AttachmentId other)
{
    if (weaponSettings->IsDisableAttachment(other)) SetMagazineCapacity(DefaultMagazineCapacity());
}

bool AutoGunRelodable::IsAttachmentEnabled(AttachmentId id) const
{
    return weaponSettings && weaponSettings->IsEnableAttachment(id);
}

std::shared_ptr<WeaponRaycaster> AutoGunRelodable::MakeRaycaster(std::shared_ptr<WeaponRaycastDamage> packet,
                                                                 float shotAngle)
{
    auto raycaster = std::make_shared<WeaponRaycaster>(weaponSettings.get(), std::move(packet));
    raycaster->SetBullet(CurrentBullet());
    raycaster->SetShotAngle(shotAngle);
    return raycaster;
}

std::shared_ptr<WeaponRaycastDamage> AutoGunRelodable::UseSingleRay(std::vector<RagdollBones> bones)
{
    auto packet = std::make_shared<WeaponRaycastDamage>(this, std::move(bones));
    // The packet pointer is copied, so the resolver and the caller share one object and changes
    // made through either reach both.
    if (m_singleWeapon) m_singleWeapon->raycaster = MakeRaycaster(packet);
    return packet;
}

} // namespace Vexmoor::Weapons
