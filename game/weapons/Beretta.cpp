/*
 * Connects the pistol's attachments to its firing form, its recoil and its animation. Initialize
 * sets up the resolvers and the form, attachment events switch the form later, and
 * RecallAttachments recomputes the recoil. The state queries go through IsAttachmentOn, so they
 * are evaluated anew on each call and follow the black list without a cached flag.
 */
#include "game/weapons/Beretta.h"

#include <algorithm>

#include "game/weapons/AttachmentComponent.h"
#include "game/weapons/AttachmentSettings.h"
#include "game/weapons/WeaponRaycastDamage.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/animations/DoubleGunAnimator.h"

namespace Vexmoor::Weapons {

void Beretta::Initialize()
{
    SemiAutoGunRelodable::Initialize();
    m_damageInfo = InstallRaycasters({RagdollBones::None});
    // The form is set directly here, since the handlers below react only to later attachment
    // events.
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
    // Runs after the base has recalled the attachments, so the laser test sees their current
    // state.
    CalculateRecoil();
}

void Beretta::BeginRealShoot()
{
    SemiAutoGunRelodable::BeginRealShoot();
    if (auto* animator = dynamic_cast<Animations::DoubleGunAnimator*>(AnimatorController()))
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
    SwitchDoubleForm(true, AttachmentId::BerettaDoubleGun);
}

void Beretta::OnDisableDoubleGun()
{
    SwitchDoubleForm(false, AttachmentId::BerettaDoubleGun);
}

void Beretta::CalculateRecoil()
{
    int fall = 0;
    // IsLaser is false without a definition, which makes the dereference below valid. A fall of 25
    // leaves 0.75 of the recoil, and 0 leaves it whole.
    if (IsLaser())
        if (const AttachmentSettings* laser =
                weaponSettings->GetAttachmentByID(AttachmentId::BerettaLaserSight))
            fall = laser->laserSettings.recoilFall;
    ApplyRecoilFall(fall);
}

} // namespace Vexmoor::Weapons
