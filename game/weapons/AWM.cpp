/*
 * Runs the rifle's scope and the delayed bolt after a scoped shot. m_scopeActive holds whether the
 * player wants the scope and m_scopeIndex the zoom level, while ScopeIn and ScopeOut change the
 * actual view, mostly on animation events. The two can differ for a while: after a scoped shot the
 * view is left but m_scopeActive stays true. The fire timer ties the parts together, since OnShot
 * starts it, OnFrame advances it and its end plays the bolt.
 */
#include "game/weapons/AWM.h"

#include "engine/content/ContentException.h"
#include "engine/runtime/Time.h"
#include "game/core/AudioManager.h"
#include "game/player/PlayerHandler.h"
#include "game/weapons/AttachmentSettings.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/animations/AWMAnimator.h"
#include "game/weapons/detail/ScopeView.h"

namespace Vexmoor::Weapons {

namespace {

constexpr float UNSCOPED_SENSIVILITY = 1.0f;

} // namespace

AWM::AWM()
{
    m_fireTimer.duration = FIRE_TIME;
    m_fireTimer.autoReset = false;
    m_fireTimer.OnElapsed.Add(this, &AWM::OnFireTimerElapsed);
}

AWM::~AWM() = default;

void AWM::Initialize()
{
    // Checked before the base class sets anything up, so a definition without the scope fails
    // early. Null settings skip the check, and Sight then returns null.
    if (weaponSettings && weaponSettings->GetAttachmentByID(AttachmentId::AWMScope) == nullptr)
        throw engine::ContentException(weaponSettings->assetPath(), "fields.attachments",
                                       "the AWM lists no AWMScope attachment for its scope");
    SemiAutoGunRelodable::Initialize();
    m_damageInfo = InstallRaycasters({RagdollBones::Hips, RagdollBones::Spine});
    if (m_singleWeapon)
        m_initialWeaponFieldOfView = detail::WeaponFieldOfView(m_singleWeapon->cameraController.get());
    SetDoubleWeapon(false);
}

const SightSettings* AWM::Sight() const
{
    const AttachmentSettings* scope =
        weaponSettings ? weaponSettings->GetAttachmentByID(AttachmentId::AWMScope) : nullptr;
    return scope != nullptr ? &scope->sightSettings : nullptr;
}

Animations::AWMAnimator* AWM::Animator() const
{
    return dynamic_cast<Animations::AWMAnimator*>(AnimatorController());
}

void AWM::OnFrame()
{
    if (m_isInitialized) m_fireTimer.Update(engine::Time::deltaTime());
}

void AWM::Lower()
{
    SemiAutoGunRelodable::Lower();
    m_scopeIndex = 0;
    m_scopeActive = false;
}

void AWM::Rise()
{
    SemiAutoGunRelodable::Rise();
    m_scopeActive = false;
    m_scopeIndex = 0;
    ScopeOut();
    CalculateRecoil();
}

void AWM::SetScope(bool active)
{
    m_scopeActive = active;
    if (Animations::AWMAnimator* animator = Animator()) animator->Scope(active);
}

void AWM::SecondaryShoot()
{
    const Animations::AWMAnimator* animator = Animator();
    if (animator != nullptr && (animator->IsReloading() || animator->IsScopeTransition())) return;
    if (m_fireTimer.IsActive()) return;
    const SightSettings* sight = Sight();
    // Only a scoped weapon at level 0 steps up. Each other case falls through to the toggle, so
    // with two levels successive presses give level 0, level 1, unscoped.
    if (m_scopeActive && m_scopeIndex == 0 && sight != nullptr && sight->enableSecondaryScope) {
        m_scopeIndex = 1;
        if (AudioManager* audio = AudioManager::Instance()) audio->Play("Weapons", ZOOM_TYPE, ZOOM_SOUND);
        // No scope animation runs for the level change, so the view is switched directly.
        ScopeIn();
        CalculateRecoil();
        return;
    }
    SetScope(!m_scopeActive);
    CalculateRecoil();
}

void AWM::ScopeIn()
{
    // While scoped, the shot animation is held back for OnFireTimerElapsed to play. This is set
    // even when there is no sight.
    m_isShotAnimationEnabled = false;
    const SightSettings* sight = Sight();
    if (sight == nullptr) return;
    if (!sight->enableSecondaryScope) m_scopeIndex = 0;
    const bool first = m_scopeIndex == 0;
    detail::SetFieldsOfView(CameraController(),
                            first ? sight->scopePlayerFov : sight->secondaryScopePlayerFov,
                            first ? sight->scopeWeaponFov : sight->secondaryScopeWeaponFov);
    if (Player::PlayerHandler* player = Player::PlayerHandler::Instance())
        player->SetWeaponSensivility(first ? sight->sensivility : sight->secondarySensivility);
    // The mask is shown on entering level 0 only; the step to level 1 changes just the fields of
    // view and the sensitivity.
    if (first) detail::ShowScopeMask(*sight);
}

void AWM::ScopeOut()
{
    m_isShotAnimationEnabled = true;
    detail::LeaveScopeView(CameraController(), m_initialWeaponFieldOfView);
    if (Player::PlayerHandler* player = Player::PlayerHandler::Instance())
        player->SetWeaponSensivility(UNSCOPED_SENSIVILITY);
    // The level is dropped too, so a view that returns after the bolt starts at level 0 even if
    // the shot was fired at level 1.
    m_scopeIndex = 0;
}

void AWM::OnShot()
{
    if (m_scopeActive) m_fireTimer.Start();
}

void AWM::OnFireTimerElapsed()
{
    if (Animations::AWMAnimator* animator = Animator()) animator->Shoot();
    ScopeOut();
}

bool AWM::IsShotEnabled() const
{
    if (!SemiAutoGunRelodable::IsShotEnabled()) return false;
    const Animations::AWMAnimator* animator = Animator();
    if (animator != nullptr && animator->IsScopeState()) return false;
    if (!m_scopeActive) return true;
    // Two blocks follow each other after a scoped shot: the timer for its first 0.3 seconds, then
    // the driver for as long as it reports the shot animation.
    return !m_fireTimer.IsActive() && (animator == nullptr || !animator->IsShot());
}

void AWM::OnReload()
{
    m_scopeActive = false;
    m_scopeIndex = 0;
}

void AWM::CalculateRecoil()
{
    const SightSettings* sight = Sight();
    // A fall of 0 gives the full recoil back, while 40 would leave 60 percent of it. Callers must
    // update m_scopeActive first.
    ApplyRecoilFall(m_scopeActive && sight != nullptr ? sight->recoilFall : 0);
}

} // namespace Vexmoor::Weapons
