/*
 * Sets up the shotgun on top of the automatic gun: a pellet raycaster replaces the single weapon's
 * raycaster, and sound and flash hang on the real-shot event. Attachments act through callbacks
 * bound in InitializeAttachments, except the suppressor, whose state is read on demand.
 */
#include "game/weapons/Aa12.h"

#include "game/weapons/WeaponPelletRaycaster.h"
#include "game/weapons/WeaponRaycastDamage.h"
#include "game/weapons/WeaponSettings.h"

namespace Vexmoor::Weapons {

void Aa12::Initialize()
{
    AutoGunRelodable::Initialize();
    m_enableRecoil = false;
    m_damageInfo = std::make_shared<WeaponRaycastDamage>(
        this, std::vector<RagdollBones>{RagdollBones::Spine, RagdollBones::Hips});
    if (m_singleWeapon) {
        auto raycaster = std::make_shared<WeaponPelletRaycaster>(weaponSettings.get(), m_damageInfo, 1, 0.0f);
        // The raycaster gets its bullet before it is handed to the weapon, so it is never
        // installed without one.
        raycaster->SetBullet(CurrentBullet());
        m_singleWeapon->raycaster = raycaster;
    }
    // The base class's audio hooks are overridden as empty, so this subscription is what makes a
    // shot heard.
    OnBeginRealShot.Add(this, &Aa12::OnRealShot);
    SetDoubleWeapon(false);
}

void Aa12::InitializeAttachments()
{
    AutoGunRelodable::InitializeAttachments();
    BindAttachment(AttachmentId::Aa12ExtendedMag, this, &Aa12::OnEnableExtendedMag,
                   &Aa12::OnDisableExtendedMag);
    BindAttachment(AttachmentId::Aa12Suppressor, this, &Aa12::OnEnableSuppressor, &Aa12::OnDisableSuppressor);
}

bool Aa12::IsSuppressed() const
{
    return IsAttachmentEnabled(AttachmentId::Aa12Suppressor);
}

void Aa12::OnRealShot()
{
    PlayShootSound();
    ExecuteShootParticle();
}

void Aa12::OnEnableExtendedMag()
{
    SetMagazineCapacity(AttachmentCapacity(AttachmentId::Aa12ExtendedMag));
}

void Aa12::OnDisableExtendedMag()
{
    RestoreDefaultCapacity();
}

} // namespace Vexmoor::Weapons
