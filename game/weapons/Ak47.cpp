/*
 * Adds a bayonet stab and two extended magazines to the automatic gun. The stab runs in stages:
 * SecondaryShoot only starts the animation, the clip's event calls OnMeleeWeaponHit to cast the
 * blow, and the melee raycaster answers through OnAttack, which plays the sound. Initialize must
 * have built that raycaster for a blow to land.
 */
#include "game/weapons/Ak47.h"

#include "game/core/AudioManager.h"
#include "game/core/ObjectExtensions.h"
#include "game/player/CameraController.h"
#include "game/weapons/AttachmentSettings.h"
#include "game/weapons/MeleeWeaponRaycaster.h"
#include "game/weapons/WeaponRaycastDamage.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/animations/Ak47Animator.h"

namespace Vexmoor::Weapons {

namespace {

// The bayonet's sound is the rifle's, whatever its definition is named.
constexpr std::string_view STAB_TYPE = "8-AK47";
constexpr std::string_view STAB_SOUND = "Stab";

} // namespace

void Ak47::Initialize()
{
    AutoGunRelodable::Initialize();
    m_damageInfo = UseSingleRay({RagdollBones::None});
    const AttachmentSettings* bayonet = weaponSettings->GetAttachmentByID(AttachmentId::Ak47Bayonet);
    // An empty name is contained in every name, so without this check the search would match an
    // arbitrary part.
    if (bayonet != nullptr && !bayonet->objectName.empty())
        m_bayoneta = TransformExtension::FindContains(*transform(), bayonet->objectName,
                                                      StringComparison::OrdinalIgnoreCase);
    // The part is looked up only when the attachment exists, so bayonet is not null inside this
    // block.
    if (m_bayoneta) {
        m_meleeRaycaster = std::make_shared<MeleeWeaponRaycaster>(
            this, m_bayoneta.get(), weaponSettings->meleeSettings, bayonet->meleeSettings.damage,
            bayonet->meleeSettings.force);
        m_meleeRaycaster->OnAttack.Add(this, &Ak47::OnAttack);
    }
    SetDoubleWeapon(false);
}

void Ak47::InitializeAttachments()
{
    AutoGunRelodable::InitializeAttachments();
    BindAttachment(AttachmentId::Ak47ExtendedMag, this, &Ak47::OnEnableExtendedMag,
                   &Ak47::OnDisableExtendedMag);
    BindAttachment(AttachmentId::Ak47ExtendedMag2, this, &Ak47::OnEnableExtendedMag2,
                   &Ak47::OnDisableExtendedMag2);
}

bool Ak47::IsSecondaryShootEnable() const
{
    return IsAttachmentEnabled(AttachmentId::Ak47Bayonet);
}

void Ak47::SecondaryShoot()
{
    // Asked again here, so a direct call without a fitted bayonet starts no animation.
    if (!IsSecondaryShootEnable()) return;
    if (auto* driver = dynamic_cast<Animations::Ak47Animator*>(AnimatorController())) driver->BayonetAttack();
}

void Ak47::OnMeleeWeaponHit()
{
    // The crosshair opens fully even when no raycaster exists to resolve the blow.
    SetCrossairRecoilPercentage(1.0f);
    if (!m_meleeRaycaster) return;
    const Vexmoor::CameraController* cameras = CameraController();
    m_meleeRaycaster->Raycast(0.0f, cameras != nullptr ? cameras->SceneCamera() : nullptr, m_missedShots);
}

void Ak47::OnAttack(bool applyDamage)
{
    // The raycaster also reports attacks that apply no damage, and those stay silent.
    if (!applyDamage) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->Play("Weapons", STAB_TYPE, STAB_SOUND);
}

void Ak47::OnEnableExtendedMag()
{
    SetMagazineCapacity(AttachmentCapacity(AttachmentId::Ak47ExtendedMag));
}

void Ak47::OnDisableExtendedMag()
{
    // The argument is the other magazine, the one whose presence decides whether the default
    // capacity returns: removing this one while the second is fitted does not restore the default.
    ExtendedMagRemoved(AttachmentId::Ak47ExtendedMag2);
}

void Ak47::OnEnableExtendedMag2()
{
    SetMagazineCapacity(AttachmentCapacity(AttachmentId::Ak47ExtendedMag2));
}

void Ak47::OnDisableExtendedMag2()
{
    ExtendedMagRemoved(AttachmentId::Ak47ExtendedMag);
}

} // namespace Vexmoor::Weapons
