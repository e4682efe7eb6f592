/*
 * Builds the gun's two firing forms and keeps its magazine in step with the attachments fitted.
 * Initialize makes one ray resolver per form around a shared damage packet, and
 * InitializeAttachments binds each attachment to a pair of handlers. The extended magazine and
 * double gun handlers each take the other's state into account, so the capacity comes out the same
 * whichever is fitted first.
 */
#include "game/weapons/Uzi.h"

#include "game/core/AudioManager.h"
#include "game/weapons/WeaponRaycastDamage.h"
#include "game/weapons/WeaponRaycaster.h"
#include "game/weapons/WeaponSettings.h"

namespace Vexmoor::Weapons {

namespace {

constexpr int DOUBLE_MAGAZINE_FACTOR = 2;

} // namespace

void Uzi::Initialize()
{
    AutoGunRelodable::Initialize();
    // The packet UseSingleRay returns is kept, so that the double form's resolver below can be
    // given the same one.
    m_damageInfo = UseSingleRay({RagdollBones::None});
    if (m_doubleWeapon)
        m_doubleWeapon->raycaster =
            MakeRaycaster(m_damageInfo, weaponSettings->gunSettings.doubleWeaponSepareteShotAngle);
    SetDoubleWeapon(false);
}

void Uzi::InitializeAttachments()
{
    AutoGunRelodable::InitializeAttachments();
    BindAttachment(AttachmentId::UziExtendedMag, this, &Uzi::OnEnableExtendedMag, &Uzi::OnDisableExtendedMag);
    BindAttachment(AttachmentId::UziDoubleGun, this, &Uzi::OnEnableDoubleGun, &Uzi::OnDisableDoubleGun);
    BindAttachment(AttachmentId::UziSuppressor, this, &Uzi::OnEnableSuppressor, &Uzi::OnDisableSuppressor);
    BindAttachment(AttachmentId::UziLaserSight, this, &Uzi::OnEnableLaserSight, &Uzi::OnDisableLaserSight);
}

bool Uzi::IsDouble() const
{
    return IsAttachmentEnabled(AttachmentId::UziDoubleGun);
}

bool Uzi::IsSuppressed() const
{
    return IsAttachmentEnabled(AttachmentId::UziSuppressor);
}

bool Uzi::IsLaser() const
{
    return IsAttachmentEnabled(AttachmentId::UziLaserSight);
}

// Scales a single gun's capacity to the current form: a magazine of 30 stays 30 with one gun and
// counts as 60 with two.
int Uzi::FormFactor() const
{
    return IsDouble() ? DOUBLE_MAGAZINE_FACTOR : 1;
}

void Uzi::StartAudioGunLoop()
{
    AudioManager* audio = AudioManager::Instance();
    if (audio == nullptr || !weaponSettings) return;
    // Read once, so the start sound and the loop agree on being silenced.
    const bool silenced = IsSuppressed();
    audio->AutoGunStart(weaponSettings->name(), silenced);
    audio->AutoGunLoop(weaponSettings->name(), true, silenced);
    audio->ShootSingleStop();
}

void Uzi::OnEnableExtendedMag()
{
    SetMagazineCapacity(AttachmentCapacity(AttachmentId::UziExtendedMag) * FormFactor());
}

void Uzi::OnDisableExtendedMag()
{
    SetMagazineCapacity(DefaultMagazineCapacity() * FormFactor());
    // Comes after the new capacity is set, since the cut is made against it.
    CutMagazine();
}

void Uzi::OnEnableDoubleGun()
{
    const int capacity = IsAttachmentEnabled(AttachmentId::UziExtendedMag)
                             ? AttachmentCapacity(AttachmentId::UziExtendedMag)
                             : DefaultMagazineCapacity();
    SetMagazineCapacity(DOUBLE_MAGAZINE_FACTOR * capacity);
    SetDoubleWeapon(true);
}

// The capacity is worked out without FormFactor, so it does not matter whether IsDouble still
// reports the second gun. With an extended magazine of 50, it drops from 100 to 50.
void Uzi::OnDisableDoubleGun()
{
    SetMagazineCapacity(IsAttachmentEnabled(AttachmentId::UziExtendedMag)
                            ? AttachmentCapacity(AttachmentId::UziExtendedMag)
                            : DefaultMagazineCapacity());
    CutMagazine();
    SetDoubleWeapon(false);
    m_shotsPerSecond = weaponSettings->autoGunSettings.shotsPerSecond;
}

} // namespace Vexmoor::Weapons
