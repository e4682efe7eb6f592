#pragma once

#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/core/Hash.h"
#include "engine/core/Ref.h"
#include "game/core/Script.h"
#include "game/core/Timer.h"

namespace Vexmoor {
class AnimatorCallbacks;
class PlayerCameraAnimation;
class PlayerWeaponCameraAnimation;
} // namespace Vexmoor

namespace Vexmoor::Weapons {
class Weapon;
}

namespace Vexmoor::Weapons::Animations {

// The animator driver of a weapon model (one subclass per weapon kind, added by the definition's
// factory): it turns the weapon's requests into parameters of the animator on its own object and
// answers questions about the animator's state.
//
// The aim pose ("Aim") is raised by shots, rises and the start of walking and dropped by the aim timer
// after the definition's aimAnimationDuration. While the game plays, each frame advances that timer,
// reads "WalkVelocity" (below 0.1 the player stands; above 0.1 a standing player walks again, which
// raises the aim) and keeps the head bob enabled and the weapon camera sway active exactly while the
// player does not stand. The optional parameters ("MagazineCapacity", "rise") are probed once at start;
// requests for a missing one are skipped, the others are set without a test.
class WeaponAnimation : public Script
{
public:
    static constexpr float WALK_THRESHOLD = 0.1f;
    static constexpr float MIN_WALK_VELOCITY = 0.05f;

    static constexpr std::int32_t ID_WALK_VELOCITY = engine::StringToHash("WalkVelocity");
    static constexpr std::int32_t ID_AIM = engine::StringToHash("Aim");
    static constexpr std::int32_t ID_TAG_RELOAD = engine::StringToHash("Reload");
    static constexpr std::int32_t ID_MAGAZINE_CAPACITY = engine::StringToHash("MagazineCapacity");
    static constexpr std::int32_t ID_WEAPON_OUT = engine::StringToHash("WeaponOut");
    static constexpr std::int32_t ID_RISE = engine::StringToHash("rise");

    ~WeaponAnimation() override;

    PlayerCameraAnimation* CameraAnimation() const;
    void SetCameraAnimation(PlayerCameraAnimation* animation);
    PlayerWeaponCameraAnimation* WeaponCameraAnimation() const;
    void SetWeaponCameraAnimation(PlayerWeaponCameraAnimation* animation);

    engine::Animator* animator() const { return m_animator.get(); }

    // Fires "WeaponOut".
    virtual void ExecuteWeaponOut();
    // Replays the raise: fires "rise" when declared, else restarts the animator's state machine
    // (disabled and enabled again); nothing without a running controller.
    virtual void Rise();
    // "WalkVelocity" = the larger of `velocity` and 0.05, when the animator runs and its object is active.
    virtual void SetPlayerVelocity(float velocity);
    // "Aim" on, aim timer restarted.
    virtual void StartAimAnimation();
    // Layer 0's current state, or the next one during a transition, is tagged "Reload".
    virtual bool IsReloading() const;

    // "Aim" off, aim timer stopped.
    void DisableAimAnimation();
    void Enable();
    void Disable();
    void ResetAnimator();
    // "MagazineCapacity", when declared.
    void SetMagazineCapacity(int capacity);
    // Layer 0's current normalised time.
    float GetNormalizedTimeAnimation() const;
    bool IsStanding() const { return m_stay; }
    const Timer& AimTimer() const { return m_aimAnimationTimer; }

    void OnStart() override;
    void OnFrame() override;

protected:
    WeaponAnimation();

    void OnCreate() override;

    // Whether the bound controller declares the parameter.
    bool ParameterExists(std::int32_t id) const;
    // The weapon the model belongs to (the first among the object and its parents), or null.
    Weapon* ParentWeapon() const;
    bool IsTag(const engine::AnimatorStateInfo& state, std::int32_t tag) const
    {
        return state.tagHash == tag;
    }
    // Layer 0's current state, or its next state during a transition, has the tag.
    bool IsStateOrNextTagged(std::int32_t tag) const;

    engine::Ref<engine::Animator> m_animator;
    engine::Ref<AnimatorCallbacks> m_animatorCallbacks;
    Timer m_aimAnimationTimer;
    bool m_stay = false;
    bool m_isMagazine = false;
    bool m_isRiseTrigger = false;

private:
    engine::Ref<engine::Component> m_cameraAnimation;
    engine::Ref<engine::Component> m_weaponCameraAnimation;
};

} // namespace Vexmoor::Weapons::Animations
