/*
 * Turns a weapon's requests into animator parameters and reads the animator's state back for the
 * weapon. OnCreate finds the animator and hooks the aim timer to DisableAimAnimation, and OnStart
 * then needs that animator to probe the optional parameters. SetPlayerVelocity writes the walk
 * velocity that OnFrame reads back to decide whether the player stands. That one flag raises the
 * aim pose when walking begins and switches the two camera animations.
 */
#include "game/weapons/animations/WeaponAnimation.h"

#include <algorithm>

#include "engine/runtime/Time.h"
#include "game/level/Game.h"
#include "game/player/AnimatorCallbacks.h"
#include "game/player/PlayerCameraAnimation.h"
#include "game/player/PlayerWeaponCameraAnimation.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponSettings.h"

namespace Vexmoor::Weapons::Animations {

WeaponAnimation::WeaponAnimation() = default;

WeaponAnimation::~WeaponAnimation() = default;

PlayerCameraAnimation* WeaponAnimation::CameraAnimation() const
{
    // The reference is held as a plain component, so the cast brings back the real type; the
    // result is null when nothing was set.
    return dynamic_cast<PlayerCameraAnimation*>(m_cameraAnimation.get());
}

void WeaponAnimation::SetCameraAnimation(PlayerCameraAnimation* animation)
{
    m_cameraAnimation = animation;
}

PlayerWeaponCameraAnimation* WeaponAnimation::WeaponCameraAnimation() const
{
    return dynamic_cast<PlayerWeaponCameraAnimation*>(m_weaponCameraAnimation.get());
}

void WeaponAnimation::SetWeaponCameraAnimation(PlayerWeaponCameraAnimation* animation)
{
    m_weaponCameraAnimation = animation;
}

void WeaponAnimation::OnCreate()
{
    Script::OnCreate();
    m_stay = false;
    m_animator = GetComponent<engine::Animator>();
    m_animatorCallbacks = GetComponent<AnimatorCallbacks>();
    // DisableAimAnimation is the elapsed handler and stops the timer itself, so each aim period
    // has to be begun by StartAimAnimation.
    m_aimAnimationTimer.autoReset = true;
    m_aimAnimationTimer.OnElapsed.Add(this, &WeaponAnimation::DisableAimAnimation);
}

void WeaponAnimation::OnStart()
{
    // Without a weapon or its settings the timer keeps the duration it already had.
    if (Weapon* weapon = ParentWeapon(); weapon != nullptr && weapon->weaponSettings)
        m_aimAnimationTimer.duration = weapon->weaponSettings->aimAnimationDuration;
    m_isMagazine = ParameterExists(ID_MAGAZINE_CAPACITY);
    m_isRiseTrigger = ParameterExists(ID_RISE);
}

void WeaponAnimation::StartAimAnimation()
{
    if (m_animator) m_animator->SetBool(ID_AIM, true);
    m_aimAnimationTimer.Start();
}

void WeaponAnimation::DisableAimAnimation()
{
    if (m_animator) m_animator->SetBool(ID_AIM, false);
    m_aimAnimationTimer.Stop();
}

void WeaponAnimation::OnFrame()
{
    if (!Game::IsPlaying()) return;
    m_aimAnimationTimer.Update(engine::Time::deltaTime());
    // A missing animator reads as velocity 0, which counts as standing and so turns both camera
    // animations off.
    const float velocity = m_animator ? m_animator->GetFloat(ID_WALK_VELOCITY) : 0.0f;
    // A velocity of exactly 0.1 matches neither branch and keeps the last state. Going 0.05, 0.1,
    // 0.2 gives standing, still standing, then walking with the aim raised once; further frames at
    // 0.2 do not raise it again, because m_stay is already false.
    if (velocity < WALK_THRESHOLD) {
        m_stay = true;
    } else if (velocity > WALK_THRESHOLD && m_stay) {
        m_stay = false;
        StartAimAnimation();
    }
    if (PlayerCameraAnimation* bob = CameraAnimation()) bob->SetEnabled(!m_stay);
    if (PlayerWeaponCameraAnimation* sway = WeaponCameraAnimation()) sway->SetIsAnimationActive(!m_stay);
}

void WeaponAnimation::SetPlayerVelocity(float velocity)
{
    engine::Animator* animator = m_animator.get();
    if (animator == nullptr || !animator->isInitialized() || !animator->gameObject()->activeInHierarchy())
        return;
    // The floor of 0.05 lies below WALK_THRESHOLD, so a velocity of 0 is stored as 0.05 and still
    // counts as standing in OnFrame.
    animator->SetFloat(ID_WALK_VELOCITY, std::max(velocity, MIN_WALK_VELOCITY));
}

void WeaponAnimation::Rise()
{
    engine::Animator* animator = m_animator.get();
    if (animator == nullptr || animator->controller() == nullptr || !animator->isInitialized()) return;
    // m_isRiseTrigger is probed in OnStart, so a call before that takes the restart path below
    // even when the controller declares the trigger.
    if (m_isRiseTrigger) {
        animator->SetTrigger(ID_RISE);
        return;
    }
    animator->SetEnabled(false);
    animator->SetEnabled(true);
}

void WeaponAnimation::ExecuteWeaponOut()
{
    if (m_animator) m_animator->SetTrigger(ID_WEAPON_OUT);
}

void WeaponAnimation::Enable()
{
    if (m_animator) m_animator->SetEnabled(true);
}

void WeaponAnimation::Disable()
{
    if (m_animator) m_animator->SetEnabled(false);
}

void WeaponAnimation::ResetAnimator()
{
    if (m_animator) m_animator->Rebind();
}

bool WeaponAnimation::IsStateOrNextTagged(std::int32_t tag) const
{
    const engine::Animator* animator = m_animator.get();
    if (animator == nullptr || !animator->isInitialized()) return false;
    if (IsTag(animator->GetCurrentAnimatorStateInfo(0), tag)) return true;
    // The next state counts too, so a reload is reported from the first moment of the blend into
    // it, and during the blend out until the transition ends.
    return animator->IsInTransition(0) && IsTag(animator->GetNextAnimatorStateInfo(0), tag);
}

bool WeaponAnimation::IsReloading() const
{
    return IsStateOrNextTagged(ID_TAG_RELOAD);
}

void WeaponAnimation::SetMagazineCapacity(int capacity)
{
    if (m_isMagazine && m_animator) m_animator->SetInteger(ID_MAGAZINE_CAPACITY, capacity);
}

float WeaponAnimation::GetNormalizedTimeAnimation() const
{
    const engine::Animator* animator = m_animator.get();
    // 0 is also the answer when no animator runs, so a caller cannot tell that from a state that
    // has just begun.
    if (animator == nullptr || !animator->isInitialized()) return 0.0f;
    return animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
}

bool WeaponAnimation::ParameterExists(std::int32_t id) const
{
    const engine::Animator* animator = m_animator.get();
    if (animator == nullptr || animator->controller() == nullptr) return false;
    const auto& parameters = animator->parameters();
    return std::any_of(
        parameters.begin(), parameters.end(),
        [id](const engine::AnimatorControllerParameter& parameter) { return parameter.nameHash() == id; });
}

Weapon* WeaponAnimation::ParentWeapon() const
{
    return GetComponentInParent<Weapon>(true);
}

} // namespace Vexmoor::Weapons::Animations
