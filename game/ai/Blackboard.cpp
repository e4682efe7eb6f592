/*
 * Puts a character's shared AI state back to its starting values for reuse; whatever Refresh does
 * not assign carries over.
 */
#include "game/ai/Blackboard.h"

namespace Vexmoor {

Blackboard::Blackboard() = default;
Blackboard::~Blackboard() = default;

// deltaTime and fixedDeltaTime are not reset either, so they hold their old values until next
// written.
void Blackboard::Refresh()
{
    isFollowObject = false;
    isMoveToDestination = false;
    isValidTarget = false;
    isTargetDead = false;
    isGround = false;
    isOverrideRotation = false;
    isControllerEnable = true;
    isControlerMoveEnable = true;
    isRotationEnabled = true;
    target = nullptr;
    headTarget = nullptr;
    chestTarget = nullptr;
    destination = nullptr;
    headTargetOffset = engine::Vector3::zero();
    position = engine::Vector3::zero();
    rotation = engine::Quaternion::identity();
}

void Blackboard::Release() {}

} // namespace Vexmoor
