/*
 * Turns the civilian's walk, hit and death commands into animator parameters.
 */
#include "game/npc/PeopleBlackboard.h"

#include "engine/animation/Animator.h"
#include "game/core/RandomController.h"

namespace Vexmoor {

namespace {
using Parameters = PeopleBlackboard::AnimatorParameters;
} // namespace

PeopleBlackboard::PeopleBlackboard() = default;
PeopleBlackboard::~PeopleBlackboard() = default;

void PeopleBlackboard::AnimatorGoToWalk()
{
    if (engine::Animator* body = animator.get()) body->SetBool(Parameters::WALK, true);
}

void PeopleBlackboard::AnimatorGoToIdle()
{
    if (engine::Animator* body = animator.get()) body->SetBool(Parameters::WALK, false);
}

void PeopleBlackboard::AnimatorGoToHit(RandomController& random)
{
    engine::Animator* body = animator.get();
    if (body == nullptr) return;
    // The variant is written before the trigger, so the transition it starts finds the new value.
    body->SetInteger(Parameters::HIT_ID, random.Range(0, ANIMATION_VARIANTS));
    body->SetTrigger(Parameters::HIT);
}

void PeopleBlackboard::AnimatorGoToDead(RandomController& random)
{
    // Set ahead of the animator check, so a body without an animator stops turning too.
    isOverrideRotation = true;
    engine::Animator* body = animator.get();
    if (body == nullptr) return;
    body->SetBool(Parameters::WALK, false);
    // A hit trigger still pending from an earlier shot could otherwise compete with the death
    // animation.
    body->ResetTrigger(Parameters::HIT);
    body->SetInteger(Parameters::DIE_ID, random.Range(0, ANIMATION_VARIANTS));
    body->SetTrigger(Parameters::DIED);
}

} // namespace Vexmoor
