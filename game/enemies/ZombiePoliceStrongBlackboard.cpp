/*
 * Clears one strong police zombie's per-life values and turns its state changes into animator
 * parameters. Walking is a bool that stays on, with an integer picking the gait; attacks, hits,
 * the stance and death are one-shot triggers. Those four switch "walk" off first, so it stays off
 * until one of the two walk methods is called.
 */
#include "game/enemies/ZombiePoliceStrongBlackboard.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/ZombiePoliceStrongSettings.h"
#include "game/enemies/ZombieShield.h"
#include "game/level/LevelSettings.h"

namespace Vexmoor {

namespace {
using Parameters = ZombiePoliceStrongBlackboard::AnimatorParameters;
} // namespace

ZombiePoliceStrongBlackboard::ZombiePoliceStrongBlackboard() = default;
ZombiePoliceStrongBlackboard::~ZombiePoliceStrongBlackboard() = default;

void ZombiePoliceStrongBlackboard::Refresh()
{
    Blackboard::Refresh();
    ClearLife();
    shieldTime = 0.0f;
    damage = 0.0f;
    spawnPointID = -1;
}

void ZombiePoliceStrongBlackboard::AnimatorGoToWalk()
{
    animator->SetBool(Parameters::WALK, true);
    animator->SetInteger(Parameters::WALK_TYPE, 0);
}

void ZombiePoliceStrongBlackboard::AnimatorGotToWalkShield()
{
    animator->SetBool(Parameters::WALK, true);
    animator->SetInteger(Parameters::WALK_TYPE, 1);
}

void ZombiePoliceStrongBlackboard::AnimatorGoToAttack()
{
    animator->SetBool(Parameters::WALK, false);
    animator->SetTrigger(Parameters::ATTACK);
    // The integer range excludes its upper end, hence the + 1: Range(1, 4) yields 1, 2 or 3.
    animator->SetInteger(Parameters::ATTACK_RANDOM, engine::Random::Range(1, ATTACK_VARIANTS + 1));
}

void ZombiePoliceStrongBlackboard::AnimatorGoToHit()
{
    animator->SetBool(Parameters::WALK, false);
    animator->SetTrigger(Parameters::HIT);
    animator->SetInteger(Parameters::HIT_RANDOM, engine::Random::Range(1, HIT_VARIANTS + 1));
}

void ZombiePoliceStrongBlackboard::AnimatorGoToDenfese()
{
    animator->SetBool(Parameters::WALK, false);
    animator->SetTrigger(Parameters::DEFENSE);
}

void ZombiePoliceStrongBlackboard::AnimatorGoToDead()
{
    engine::Animator& driven = *animator;
    driven.SetBool(Parameters::WALK, false);
    // A trigger stays set until a transition consumes it, so an attack, stance or hit requested
    // just before death could still play after it. Clearing them leaves "died" as the only one of
    // these pending.
    driven.ResetTrigger(Parameters::ATTACK);
    driven.ResetTrigger(Parameters::DEFENSE);
    driven.ResetTrigger(Parameters::HIT);
    driven.SetTrigger(Parameters::DIED);
}

} // namespace Vexmoor
