#pragma once

#include <cstdint>

#include "engine/animation/StateMachineBehaviour.h"
#include "game/weapons/animations/WeaponAnimation.h"

namespace Vexmoor::Weapons::Animations {

// The driver of a melee weapon's model: "Attack" starts a swing; the states "Idle", "Walk" and
// "Walk_Aim" are the authored ones.
class MeleeWeaponAnimator : public WeaponAnimation
{
public:
    static constexpr std::int32_t ID_ATTACK = engine::StringToHash("Attack");
    static constexpr std::int32_t ID_STATE_IDLE = engine::StringToHash("Idle");
    static constexpr std::int32_t ID_STATE_WALK = engine::StringToHash("Walk");
    static constexpr std::int32_t ID_STATE_WALK_AIM = engine::StringToHash("Walk_Aim");

    // Fires the trigger "Attack".
    virtual void Attack();

protected:
    MeleeWeaponAnimator() = default;
};

// The katana's driver: each swing takes the next of four attack clips, "AttackSeq" going 1, 2, 3, 0, 1, ...
class KatanaAnimator final : public MeleeWeaponAnimator
{
public:
    static constexpr std::int32_t ID_ATTACK_SEQ = engine::StringToHash("AttackSeq");
    static constexpr int ATTACK_SEQUENCES = 4;

    // "AttackSeq" = the swings so far modulo 4, then the trigger "Attack".
    void Attack() override;
    int AttackCounter() const { return attackCounter; }

private:
    int attackCounter = 0;
};

// The knife's driver: the trigger "throw" throws a knife.
class KnifeAnimator final : public MeleeWeaponAnimator
{
public:
    static constexpr std::int32_t THROW_ID = engine::StringToHash("throw");

    void Throw();
};

// The chainsaw's driver: the bool "Attack" holds the cut, "shot-id" picks one of three cutting clips per
// attack, and the bool "Damage" says whether the last blow hit.
class ChainsawAnimator final : public MeleeWeaponAnimator
{
public:
    static constexpr std::int32_t ID_DAMAGE = engine::StringToHash("Damage");
    static constexpr std::int32_t SHOT_ID = engine::StringToHash("shot-id");
    static constexpr int SHOT_CLIPS = 3;

    // "Attack" true, "shot-id" = the attack's clip.
    void Attack() override;
    // "Attack" false; the next attack takes the next clip.
    void AttackOut();
    void Damage(bool damage);
    int ShotCount() const { return m_shotCount; }

private:
    int m_shotCount = 0;
};

// The cat weapon's driver.
class CatWeaponAnimator final : public MeleeWeaponAnimator
{
};

// On the attack states: leaving the state ends the melee weapon's swing (AttackFinished of the
// MeleeWeapon on the animator's object or above it).
class StateMeleeWeaponAttack final : public engine::StateMachineBehaviour
{
public:
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

// On the chainsaw's state after a cut: entering it ends the chainsaw's attack.
class StateChainsawAttackFinished final : public engine::StateMachineBehaviour
{
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
};

// Markers on the katana's and the knife's attack states.
class StateKatanaAttack final : public engine::StateMachineBehaviour
{
};
class StateKnifeAttack final : public engine::StateMachineBehaviour
{
};

} // namespace Vexmoor::Weapons::Animations
