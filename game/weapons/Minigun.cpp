/*
 * Ties the gun's shots to its animation: the driver's OnStartLoopShot event calls BeginRealShoot,
 * a link made in Initialize and undone in OnDestroyed. The extended magazines change the capacity
 * through their attachment events. The laser sight changes only the recoil, which is worked out
 * again when the attachments are recalled.
 */
#include "game/weapons/Minigun.h"

#include "game/weapons/AttachmentSettings.h"
#include "game/weapons/WeaponRaycastDamage.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/animations/MinigunAnimator.h"

namespace Vexmoor::Weapons {

namespace {

constexpr float PERCENT = 100.0f;

// Null when there is no single variant or its animation is not an automatic gun's driver. Setup
// and teardown both look the driver up here and skip the event when there is none.
Animations::AutoGunAnimator* SingleDriver(const InnerWeapon* single)
{
    return single != nullptr ? dynamic_cast<Animations::AutoGunAnimator*>(single->animation.get()) : nullptr;
}

} // namespace

void Minigun::Initialize()
{
    AutoGunRelodable::Initialize();
    m_enableFirstShot = false;
    m_damageInfo = UseSingleRay({RagdollBones::None});
    if (Animations::AutoGunAnimator* driver = SingleDriver(m_singleWeapon.get()))
        driver->OnStartLoopShot.Add(static_cast<AutoGun*>(this), &AutoGun::BeginRealShoot);
    SetDoubleWeapon(false);
}

void Minigun::OnDestroyed()
{
    // Unbound before the base is torn down, so the driver does not keep a callback into a
    // destroyed gun.
    if (Animations::AutoGunAnimator* driver = SingleDriver(m_singleWeapon.get()))
        driver->OnStartLoopShot.Remove(static_cast<AutoGun*>(this), &AutoGun::BeginRealShoot);
    AutoGunRelodable::OnDestroyed();
}

void Minigun::InitializeAttachments()
{
    AutoGunRelodable::InitializeAttachments();
    BindAttachment(AttachmentId::MinigunExtendedMag1, this, &Minigun::OnEnableExtendedMag1,
                   &Minigun::OnDisableExtendedMag1);
    BindAttachment(AttachmentId::MinigunExtendedMag2, this, &Minigun::OnEnableExtendedMag2,
                   &Minigun::OnDisableExtendedMag2);
}

bool Minigun::IsLaser() const
{
    return IsAttachmentEnabled(AttachmentId::MinigunLaserSight);
}

void Minigun::RecallAttachments()
{
    AutoGunRelodable::RecallAttachments();
    CalculateRecoil();
}

void Minigun::CalculateRecoil()
{
    int fall = 0;
    if (IsLaser())
        if (const AttachmentSettings* laser =
                weaponSettings->GetAttachmentByID(AttachmentId::MinigunLaserSight))
            fall = laser->laserSettings.recoilFall;
    // Starts from the settings' recoil, not from m_recoil, so repeated calls do not compound the
    // reduction. A recoil of 2 with a fall of 25 gives 2 x 0.75 = 1.5; without the laser it stays
    // 2.
    m_recoil = weaponSettings->gunSettings.recoil * (1.0f - static_cast<float>(fall) / PERCENT);
}

void Minigun::OnEnableExtendedMag1()
{
    SetMagazineCapacity(AttachmentCapacity(AttachmentId::MinigunExtendedMag1));
}

void Minigun::OnDisableExtendedMag1()
{
    // Passes the other magazine's id, not that of the one just removed; the second pair of
    // handlers mirrors this.
    ExtendedMagRemoved(AttachmentId::MinigunExtendedMag2);
}

void Minigun::OnEnableExtendedMag2()
{
    SetMagazineCapacity(AttachmentCapacity(AttachmentId::MinigunExtendedMag2));
}

void Minigun::OnDisableExtendedMag2()
{
    ExtendedMagRemoved(AttachmentId::MinigunExtendedMag1);
}

} // namespace Vexmoor::Weapons
