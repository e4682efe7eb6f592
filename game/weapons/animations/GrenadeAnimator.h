#pragma once

#include <cstdint>

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Ref.h"
#include "game/weapons/animations/WeaponAnimation.h"

namespace Vexmoor::Weapons::Animations {

// The driver of both grenade weapons: the bool "Throw", and "ammount", the seconds since the grenade model
// was last shown.
class GrenadeAnimator final : public WeaponAnimation
{
public:
    static constexpr std::int32_t ID_THROW = engine::StringToHash("Throw");
    static constexpr std::int32_t ID_AMMOUNT = engine::StringToHash("ammount");

    void Throw(bool status);
    // The practice grenade's throw clip: the practice grenade above the model throws (nothing for any other
    // weapon, which throws through the relay).
    void StartThrow();
    float Time() const { return m_time; }

    void OnFrame() override;

protected:
    void OnActivate() override;

private:
    float m_time = 0.0f;
};

// On the throw states: leaving the state ends the throw of the throwing weapon on the animator's object or
// above it (nothing without one).
class StateThrowGrenade final : public engine::StateMachineBehaviour
{
public:
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

// On the practice grenade's throw state: the practice grenade above the animator (looked up once) hears of
// the state's start (which does nothing) and its end (EndThrow).
class StateThrowGrenadePractice final : public engine::StateMachineBehaviour
{
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;

private:
    void Find(engine::Animator& animator);

    engine::Ref<engine::Component> m_grenadePractice;
    bool m_looked = false;
};

// A marker on the grenade's attack states.
class StateGrenadeAttack final : public engine::StateMachineBehaviour
{
};

} // namespace Vexmoor::Weapons::Animations
