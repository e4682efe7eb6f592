/*
 * Gives the cat its full health back at each refresh and turns walk, idle and death into animator
 * parameters. Walk and idle set one shared bool, which holds until the other is called, while
 * death fires a trigger.
 */
#include "game/npc/CatBlackboard.h"

#include "engine/animation/Animator.h"

namespace Vexmoor {

namespace {
using Parameters = CatBlackboard::AnimatorParameters;
} // namespace

CatBlackboard::CatBlackboard() = default;
CatBlackboard::~CatBlackboard() = default;

void CatBlackboard::Refresh()
{
    Blackboard::Refresh();
    health = maxHealth;
}

void CatBlackboard::AnimatorGoToWalk()
{
    if (engine::Animator* body = animator.get()) body->SetBool(Parameters::WALK, true);
}

void CatBlackboard::AnimatorGoToIdle()
{
    if (engine::Animator* body = animator.get()) body->SetBool(Parameters::WALK, false);
}

void CatBlackboard::AnimatorGoToDeath()
{
    if (engine::Animator* body = animator.get()) body->SetTrigger(Parameters::DEATH);
}

} // namespace Vexmoor
