#include "game/weapons/Beretta.h"

#include <algorithm>
#include <cmath>

#include "game/weapons/AttachmentComponent.h"
#include "game/weapons/AttachmentSettings.h"
#include "game/weapons/WeaponRaycastDamage.h"
#include "game/weapons/WeaponRaycaster.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/animations/DoubleBerettaAnimator.h"

namespace Vexmoor::Weapons {

namespace {

constexpr float PERCENT = 100.0f;
constexpr int DOUBLE_MAGAZINE_FACTOR = 2;

} // namespace

void Beretta::Initialize()
{
    SemiAutoGunRelodable::Initialize();
    m_damageInfo = std::make_shared<WeaponRaycastDamage>(this, std::vector<RagdollBones>{RagdollBones::None});
    if (m_singleWeapon) {
        auto raycaster = std::make_shared<WeaponRaycaster>(weaponSettings.get(), m_damageInfo);
        raycaster->SetBullet(CurrentBullet());
        m_singleWeapon->raycaster = raycaster;
    }
    if (m_doubleWeapon) {
        auto raycaster = std::make_shared<WeaponRaycaster>(weaponSettings.get(), m_damageInfo);
        raycaster->SetBullet(CurrentBullet());
        raycaster->SetShotAngle(weaponSettings->gunSettings.doubleWeaponSepareteShotAngle);
        m_doubleWeapon->raycaster = raycaster;
    }
    SetDoubleWeapon(weaponSettings->IsEnableAttachment(AttachmentId::BerettaDoubleGun));
}

void Beretta::InitializeAttachments()
{
    SemiAutoGunRelodable::InitializeAttachments();
    if (AttachmentComponent* doubleGun = GetAttachment(AttachmentId::BerettaDoubleGun)) {
        doubleGun->OnAttachmentEnable.Add(this, &Beretta::OnEnableDoubleGun);
        doubleGun->OnAttachmentDisable.Add(this, &Beretta::OnDisableDoubleGun);
    }
}

void Beretta::RecallAttachments()
{
    SemiAutoGunRelodable::RecallAttachments();
    CalculateRecoil();
}

void Beretta::BeginRealShoot()
{
    SemiAutoGunRelodable::BeginRealShoot();
    if (auto* animator = dynamic_cast<Animations::DoubleBerettaAnimator*>(AnimatorController()))
        animator->ShootOneGun();
}

bool Beretta::IsAttachmentOn(AttachmentId id) const
{
    if (!weaponSettings) return false;
    const auto& blackList = AttachmentBlackList();
    if (std::find(blackList.begin(), blackList.end(), id) != blackList.end()) return false;
    return weaponSettings->IsEnableAttachment(id);
}

bool Beretta::IsDouble() const
{
    return IsAttachmentOn(AttachmentId::BerettaDoubleGun);
}

bool Beretta::IsSuppressed() const
{
    return IsAttachmentOn(AttachmentId::BerettaSupressor);
}

bool Beretta::IsLaser() const
{
    return IsAttachmentOn(AttachmentId::BerettaLaserSight);
}

void Beretta::OnEnableDoubleGun()
{
    SetMagazineCapacity(DOUBLE_MAGAZINE_FACTOR * DefaultMagazineCapacity());
    SetDoubleWeapon(true);
    const AttachmentSettings* doubleGun = weaponSettings->GetAttachmentByID(AttachmentId::BerettaDoubleGun);
    if (doubleGun != nullptr) SetEnabledShotDuration(doubleGun->doubleSettings.shotWaitTime);
}

void Beretta::OnDisableDoubleGun()
{
    SetMagazineCapacity(DefaultMagazineCapacity());
    if (m_magazineBullets > MagazineCapacity()) m_magazineBullets = MagazineCapacity();
    SetDoubleWeapon(false);
    SetEnabledShotDuration(weaponSettings->gunSettings.shotWaitTime);
}

void Beretta::CalculateRecoil()
{
    int fall = 0;
    if (IsLaser())
        if (const AttachmentSettings* laser =
                weaponSettings->GetAttachmentByID(AttachmentId::BerettaLaserSight))
            fall = laser->laserSettings.recoilFall;
    m_recoil = weaponSettings->gunSettings.recoil * (1.0f - static_cast<float>(fall) / PERCENT);
}

} // namespace Vexmoor::Weapons
