/*
 * Fires as many barrels as there are shells for, up to two, through a pellet raycaster of its own
 * in place of the single weapon's. ShellsOfShot supplies both the barrel count and the shells
 * spent, so the two agree as long as the magazine is unchanged between them.
 */
#include "game/weapons/DoubleBarrel.h"

#include <algorithm>

#include "game/core/AudioManager.h"
#include "game/weapons/WeaponPelletRaycaster.h"
#include "game/weapons/WeaponRaycastDamage.h"
#include "game/weapons/WeaponSettings.h"

namespace Vexmoor::Weapons {

namespace {

constexpr const char* SHOT_SOUND = "ShootSingle";

} // namespace

void DoubleBarrel::Initialize()
{
    SemiAutoGunRelodable::Initialize();
    m_damageInfo = std::make_shared<WeaponRaycastDamage>(
        this, std::vector<RagdollBones>{RagdollBones::Spine, RagdollBones::Hips});
    m_raycaster =
        std::make_shared<WeaponPelletRaycaster>(weaponSettings.get(), m_damageInfo, BARRELS,
                                                weaponSettings->gunSettings.doubleWeaponSepareteShotAngle);
    m_raycaster->SetBullet(CurrentBullet());
    if (m_singleWeapon) m_singleWeapon->raycaster = m_raycaster;
    SetDoubleWeapon(false);
}

int DoubleBarrel::ShellsOfShot() const
{
    // A magazine of 5 gives 2, of 1 gives 1, and of 0 gives 0.
    return std::clamp(m_magazineBullets, 0, BARRELS);
}

void DoubleBarrel::BulletDiscount()
{
    if (IsUnlimitedAmmo()) return;
    // Taken once before the subtraction, so the magazine and the saved count fall by the same
    // number.
    const int shells = ShellsOfShot();
    m_magazineBullets -= shells;
    if (const BulletSettings* bullet = CurrentBullet()) weaponSettings->DiscountBullets(bullet->type, shells);
}

void DoubleBarrel::BeginRealShoot()
{
    if (m_magazineBullets <= 0) return;
    // Set before any shells are spent: counted after a full shot from a magazine of 2, it would be
    // 0.
    m_raycaster->SetBarrelCount(ShellsOfShot());
    ResolvePelletShot();
    BulletFired();
    UpdateWeaponBulletsCountHud();
    m_isReload = true;
    ExecuteShootParticle();
    if (AudioManager* audio = AudioManager::Instance())
        audio->Play("Weapons", weaponSettings->name(), SHOT_SOUND);
}

} // namespace Vexmoor::Weapons
