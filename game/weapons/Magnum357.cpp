/*
 * Keeps the cameras' fields of view, the recoil and the double form's ray in step with the scope
 * and double-gun attachments. Initialize stores the unscoped fields of view and the double form's
 * own raycaster, and the code that leaves the scope restores from those copies. A scope switch is
 * split in two: SwitchScope flips the flag, starts the animation and updates the recoil, while
 * ScopeIn and ScopeOut change the view when the clips call them.
 */
#include "game/weapons/Magnum357.h"

#include "game/weapons/AttachmentComponent.h"
#include "game/weapons/AttachmentSettings.h"
#include "game/weapons/IRaycaster.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/animations/DoubleGunAnimator.h"
#include "game/weapons/detail/ScopeView.h"

namespace Vexmoor::Weapons {

Magnum357::~Magnum357() = default;

void Magnum357::Initialize()
{
    SemiAutoGunRelodable::Initialize();
    m_damageInfo = InstallRaycasters({RagdollBones::Spine, RagdollBones::Hips});
    // Kept because ScopeIn overwrites the variant's raycaster; this shared pointer keeps the
    // original ray alive meanwhile. It has to be taken after InstallRaycasters.
    if (m_doubleWeapon) m_doubleRaycasterStrategy = m_doubleWeapon->raycaster;
    // Read during setup, before ScopeIn can alter the cameras, so that the stored values are the
    // unscoped ones.
    if (m_singleWeapon)
        m_singleInitialWeaponFieldOfView = detail::WeaponFieldOfView(m_singleWeapon->cameraController.get());
    if (m_doubleWeapon)
        m_doubleInitialWeaponFieldOfView = detail::WeaponFieldOfView(m_doubleWeapon->cameraController.get());
    SetDoubleWeapon(weaponSettings->IsEnableAttachment(AttachmentId::Magnum357DoubleGun));
}

void Magnum357::InitializeAttachments()
{
    SemiAutoGunRelodable::InitializeAttachments();
    if (AttachmentComponent* doubleGun = GetAttachment(AttachmentId::Magnum357DoubleGun)) {
        doubleGun->OnAttachmentEnable.Add(this, &Magnum357::OnEnableDoubleGun);
        doubleGun->OnAttachmentDisable.Add(this, &Magnum357::OnDisableDoubleGun);
    }
    // Only the removal needs a handler: SecondaryShoot asks whether the scope is enabled at each
    // press, so fitting one takes effect by itself.
    if (AttachmentComponent* scope = GetAttachment(AttachmentId::Magnum357Scope))
        scope->OnAttachmentDisable.Add(this, &Magnum357::OnDisableScope);
}

bool Magnum357::IsScopeEnabled() const
{
    return weaponSettings && weaponSettings->IsEnableAttachment(AttachmentId::Magnum357Scope);
}

bool Magnum357::IsDoubleFormInUse() const
{
    // The null test matters: with no current weapon and no double variant, the comparison alone
    // would match null with null. A true result therefore also means that m_doubleWeapon can be
    // dereferenced.
    return m_currentWeapon && m_currentWeapon == m_doubleWeapon;
}

const SightSettings* Magnum357::Scope() const
{
    const AttachmentSettings* scope =
        weaponSettings ? weaponSettings->GetAttachmentByID(AttachmentId::Magnum357Scope) : nullptr;
    // Points into the weapon's settings, so the caller does not own it; null means there is no
    // scope entry.
    return scope != nullptr ? &scope->sightSettings : nullptr;
}

void Magnum357::Lower()
{
    SemiAutoGunRelodable::Lower();
    m_scopeActive = false;
}

void Magnum357::BeginRealShoot()
{
    SemiAutoGunRelodable::BeginRealShoot();
    // The cast yields null for any driver that is not a double-gun one, which skips the
    // alternation between hands.
    if (auto* animator = dynamic_cast<Animations::DoubleGunAnimator*>(AnimatorController()))
        animator->ShootOneGun();
}

void Magnum357::RecallAttachments()
{
    SemiAutoGunRelodable::RecallAttachments();
    // Has to come before CalculateRecoil: it clears m_scopeActive, so the recoil is then worked
    // out with a fall of 0.
    OnDisableScope();
    CalculateRecoil();
}

bool Magnum357::IsSecondaryShootEnable() const
{
    return IsScopeEnabled();
}

bool Magnum357::IsTertiaryShootEnable() const
{
    return IsScopeEnabled();
}

void Magnum357::SecondaryShoot()
{
    if (IsScopeEnabled()) SwitchScope();
}

bool Magnum357::IsDouble() const
{
    return weaponSettings && weaponSettings->IsEnableAttachment(AttachmentId::Magnum357DoubleGun);
}

void Magnum357::OnEnableDoubleGun()
{
    if (Animations::WeaponAnimation* animation = AnimatorController()) animation->Rise();
    SwitchDoubleForm(true, AttachmentId::Magnum357DoubleGun);
}

void Magnum357::OnDisableDoubleGun()
{
    if (Animations::WeaponAnimation* animation = AnimatorController()) animation->Rise();
    SwitchDoubleForm(false, AttachmentId::Magnum357DoubleGun);
}

void Magnum357::RestoreDoubleRaycaster()
{
    // May be called whether or not ScopeIn has swapped the ray; without a swap it stores the same
    // pointer again.
    if (m_doubleWeapon && m_doubleRaycasterStrategy) m_doubleWeapon->raycaster = m_doubleRaycasterStrategy;
}

void Magnum357::OnDisableScope()
{
    // Sets the fields of view directly, with no scope-out animation, so it also works when no clip
    // will run to call ScopeOut.
    detail::RestoreFieldsOfView(CameraController(), IsDoubleFormInUse() ? m_doubleInitialWeaponFieldOfView
                                                                        : m_singleInitialWeaponFieldOfView);
    RestoreDoubleRaycaster();
    m_scopeActive = false;
}

void Magnum357::SwitchScope()
{
    if (m_isReload) return;
    m_scopeActive = !m_scopeActive;
    if (auto* animator = dynamic_cast<Animations::GunAnimator*>(AnimatorController()))
        animator->Scope(m_scopeActive);
    // The recoil changes at the press, ahead of the view, which waits for the clip's event.
    CalculateRecoil();
}

void Magnum357::ScopeIn()
{
    const SightSettings* scope = Scope();
    if (scope == nullptr) return;
    detail::SetFieldsOfView(CameraController(), scope->scopePlayerFov, scope->scopeWeaponFov);
    detail::ShowScopeMask(*scope);
    // The double variant shares the single one's raycaster rather than copying it, until
    // RestoreDoubleRaycaster puts its own back.
    if (IsDoubleFormInUse() && m_singleWeapon) m_doubleWeapon->raycaster = m_singleWeapon->raycaster;
}

void Magnum357::ScopeOut()
{
    // The double form has its own stored field of view and is the only one whose ray was swapped,
    // so only this branch restores a ray.
    if (IsDoubleFormInUse()) {
        detail::LeaveScopeView(CameraController(), m_doubleInitialWeaponFieldOfView);
        RestoreDoubleRaycaster();
        return;
    }
    detail::LeaveScopeView(CameraController(), m_singleInitialWeaponFieldOfView);
}

void Magnum357::CalculateRecoil()
{
    const SightSettings* scope = Scope();
    // With a base recoil of 5 and a recoilFall of 20, the scoped recoil is 5 x (1 - 0.2) = 4;
    // unscoped, the fall of 0 leaves it at 5.
    ApplyRecoilFall(m_scopeActive && scope != nullptr ? scope->recoilFall : 0);
}

} // namespace Vexmoor::Weapons
