/*
 * Turns the zombie's state changes into animator parameters and clears the fields of the previous
 * life before reuse. The commands for attack, hit, death and dash switch the walk off before
 * firing their trigger, and those for death and the dash also reset triggers that may still be
 * pending. The two dash endings share EndDash and differ only in the trigger they fire.
 */
#include "game/enemies/ZombiePoliceRiotBlackboard.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/ZombiePoliceRiotSettings.h"
#include "game/enemies/ZombieShield.h"
#include "game/level/LevelSettings.h"

namespace Vexmoor {

namespace {
using Parameters = ZombiePoliceRiotBlackboard::AnimatorParameters;
} // namespace

ZombiePoliceRiotBlackboard::ZombiePoliceRiotBlackboard() = default;
ZombiePoliceRiotBlackboard::~ZombiePoliceRiotBlackboard() = default;

// Clearing isDashAviable and dashDamage makes a reused zombie wait for a new reload and new damage
// before its first dash.
void ZombiePoliceRiotBlackboard::Refresh()
{
    Blackboard::Refresh();
    ClearLife();
    dashDamage = 0.0f;
    isDash = false;
    isDashDamageApply = false;
    isDashAviable = false;
}

void ZombiePoliceRiotBlackboard::AnimatorSetShield(bool value)
{
    animator->SetBool(Parameters::SHIELD, value);
}

void ZombiePoliceRiotBlackboard::AnimatorGoToWalk()
{
    animator->SetInteger(Parameters::WALK_TYPE, static_cast<int>(walkType));
    animator->SetBool(Parameters::WALK, true);
}

void ZombiePoliceRiotBlackboard::AnimatorGoToAttack()
{
    engine::Animator& driven = *animator;
    const int count = driven.GetInteger(Parameters::ATTACK_COUNT);
    driven.SetBool(Parameters::WALK, false);
    // The upper bound is exclusive: a count of 3 gives 0, 1 or 2, and a count of 0 skips the draw
    // and gives 0.
    driven.SetInteger(Parameters::ATTACK_ID, count > 0 ? engine::Random::Range(0, count) : 0);
    driven.SetTrigger(Parameters::ATTACK);
}

void ZombiePoliceRiotBlackboard::AnimatorGoToHit()
{
    animator->SetBool(Parameters::WALK, false);
    animator->SetInteger(Parameters::HIT_ID, engine::Random::Range(0, HIT_VARIANTS));
    animator->SetTrigger(Parameters::HIT);
}

void ZombiePoliceRiotBlackboard::AnimatorGoToDead()
{
    engine::Animator& driven = *animator;
    driven.SetBool(Parameters::WALK, false);
    driven.ResetTrigger(Parameters::ATTACK);
    driven.ResetTrigger(Parameters::HIT);
    driven.SetInteger(Parameters::DIE_ID, engine::Random::Range(0, DIE_VARIANTS));
    driven.SetTrigger(Parameters::DIED);
}

void ZombiePoliceRiotBlackboard::AnimatorGoToDash()
{
    engine::Animator& driven = *animator;
    // TickFollow can fire the attack trigger just before a dash in the same tick; left set, it
    // could start an attack animation during the charge.
    driven.ResetTrigger(Parameters::ATTACK);
    driven.ResetTrigger(Parameters::HIT);
    driven.SetBool(Parameters::WALK, false);
    driven.SetTrigger(Parameters::DASH);
}

void ZombiePoliceRiotBlackboard::AnimatorGoToDashPlayerHit()
{
    EndDash(Parameters::DASH_PLAYER_HIT);
}

void ZombiePoliceRiotBlackboard::AnimatorGoToDashHit()
{
    EndDash(Parameters::DASH_HIT);
}

void ZombiePoliceRiotBlackboard::EndDash(std::int32_t trigger)
{
    engine::Animator& driven = *animator;
    driven.ResetTrigger(Parameters::ATTACK);
    driven.ResetTrigger(Parameters::HIT);
    // A contact right after the dash began may find its trigger still pending.
    driven.ResetTrigger(Parameters::DASH);
    driven.SetBool(Parameters::WALK, false);
    driven.SetTrigger(trigger);
}

} // namespace Vexmoor
