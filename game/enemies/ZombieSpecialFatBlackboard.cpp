/*
 * Resets the fat's per-life values and turns its state changes into animator parameters; the
 * animator commands do nothing while no animator is set.
 */
#include "game/enemies/ZombieSpecialFatBlackboard.h"

#include "engine/animation/Animator.h"
#include "game/enemies/ZombieSpecialFatSettings.h"

namespace Vexmoor {

namespace {
using Parameters = ZombieSpecialFatBlackboard::AnimatorParameters;
} // namespace

ZombieSpecialFatBlackboard::ZombieSpecialFatBlackboard() = default;
ZombieSpecialFatBlackboard::~ZombieSpecialFatBlackboard() = default;

void ZombieSpecialFatBlackboard::Refresh()
{
    ClearLife();
    explosionDamage = 0.0f;
    // A flag left true by an earlier life could hold the fat in Attack after its target has moved
    // out of reach.
    isAttackAnimation = false;
}

void ZombieSpecialFatBlackboard::AnimatorGoToRun()
{
    if (engine::Animator* driven = animator.get()) driven->SetBool(Parameters::RUN, true);
}

void ZombieSpecialFatBlackboard::AnimatorGoToAttack()
{
    engine::Animator* driven = animator.get();
    if (driven == nullptr) return;
    driven->SetTrigger(Parameters::ATTACK);
    driven->SetBool(Parameters::RUN, false);
}

void ZombieSpecialFatBlackboard::AnimatorGoToIdle()
{
    if (engine::Animator* driven = animator.get()) driven->SetBool(Parameters::RUN, false);
}

} // namespace Vexmoor
