#include "game/npc/MillerBlackboard.h"

#include "engine/animation/Animator.h"

namespace Vexmoor {

namespace {
using Parameters = MillerBlackboard::AnimatorParameters;
} // namespace

MillerBlackboard::MillerBlackboard() = default;
MillerBlackboard::~MillerBlackboard() = default;

void MillerBlackboard::Refresh()
{
    Blackboard::Refresh();
    isRotateToTarget = false;
    if (engine::Animator* body = animator.get())
        for (std::int32_t speed : {Parameters::WALK_SPEED, Parameters::ATTACK_SPEED, Parameters::SHOT_SPEED})
            body->SetFloat(speed, 1.0f);
}

} // namespace Vexmoor
