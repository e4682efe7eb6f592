/*
 * Clears the facing flag on each refresh and gives derived blackboards a way to put the three
 * animator speed parameters back to 1.
 */
#include "game/npc/ArmedBlackboard.h"

#include "engine/animation/Animator.h"

namespace Vexmoor {

ArmedBlackboard::ArmedBlackboard() = default;
ArmedBlackboard::~ArmedBlackboard() = default;

void ArmedBlackboard::Refresh()
{
    Blackboard::Refresh();
    isRotateToTarget = false;
}

void ArmedBlackboard::ResetSpeeds() const
{
    if (engine::Animator* body = animator.get())
        for (std::int32_t speed : {AnimatorParameters::WALK_SPEED, AnimatorParameters::ATTACK_SPEED,
                                   AnimatorParameters::SHOT_SPEED})
            body->SetFloat(speed, 1.0f);
}

} // namespace Vexmoor
