/*
 * Adds a dual-wield form to the reloadable semi-automatic gun, with the saved attachment state
 * deciding the form. Initialize applies that state once; the attachment's enable and disable
 * events then pass later changes to SwitchDoubleForm.
 */
#include "game/weapons/DesertEagle.h"

#include "game/weapons/AttachmentComponent.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/animations/DoubleGunAnimator.h"

namespace Vexmoor::Weapons {

void DesertEagle::Initialize()
{
    SemiAutoGunRelodable::Initialize();
    m_damageInfo = InstallRaycasters({RagdollBones::Spine, RagdollBones::Hips});
    SetDoubleWeapon(weaponSettings->IsEnableAttachment(AttachmentId::DesertEagleDoubleGun));
}

void DesertEagle::InitializeAttachments()
{
    SemiAutoGunRelodable::InitializeAttachments();
    // Without this attachment component nothing is subscribed, and the form set by Initialize is
    // not changed from here.
    if (AttachmentComponent* doubleGun = GetAttachment(AttachmentId::DesertEagleDoubleGun)) {
        doubleGun->OnAttachmentEnable.Add(this, &DesertEagle::OnEnableDoubleGun);
        doubleGun->OnAttachmentDisable.Add(this, &DesertEagle::OnDisableDoubleGun);
    }
}

void DesertEagle::BeginRealShoot()
{
    SemiAutoGunRelodable::BeginRealShoot();
    // The cast gives null when the current driver is not a double-gun one, so the hand-by-hand
    // animation is skipped and the base shot stands alone.
    if (auto* animator = dynamic_cast<Animations::DoubleGunAnimator*>(AnimatorController()))
        animator->ShootOneGun();
}

bool DesertEagle::IsDouble() const
{
    // Answers false while there are no settings, so it can be asked before they are set.
    return weaponSettings && weaponSettings->IsEnableAttachment(AttachmentId::DesertEagleDoubleGun);
}

bool DesertEagle::IsSuppressed() const
{
    return weaponSettings && weaponSettings->IsEnableAttachment(AttachmentId::DesertEagleSuppressor);
}

void DesertEagle::OnEnableDoubleGun()
{
    SwitchDoubleForm(true, AttachmentId::DesertEagleDoubleGun);
}

void DesertEagle::OnDisableDoubleGun()
{
    SwitchDoubleForm(false, AttachmentId::DesertEagleDoubleGun);
}

} // namespace Vexmoor::Weapons
