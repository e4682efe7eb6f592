/*
 * Restores a soldier's health and animator values on refresh; the animator part can also run
 * alone, leaving health untouched.
 */
#include "game/npc/SoldierBlackboard.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"

namespace Vexmoor {

namespace {
using Parameters = SoldierBlackboard::AnimatorParameters;
} // namespace

SoldierBlackboard::SoldierBlackboard() = default;
SoldierBlackboard::~SoldierBlackboard() = default;

void SoldierBlackboard::Refresh()
{
    ArmedBlackboard::Refresh();
    health = maxHealth;
    AnimatorStartLife();
}

void SoldierBlackboard::AnimatorStartLife()
{
    engine::Animator* body = animator.get();
    if (body == nullptr) return;
    ResetSpeeds();
    body->SetFloat(Parameters::RELOAD_SPEED, 1.0f);
    // The two draws are separate, so both flags, one or neither may be set: 0.7 then 0.2 gives
    // crouch without middle.
    body->SetBool(Parameters::IS_CROUCH, engine::Random::value() > STANCE_CHANCE);
    body->SetBool(Parameters::IS_MIDDLE, engine::Random::value() > STANCE_CHANCE);
}

} // namespace Vexmoor
