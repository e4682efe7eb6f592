#pragma once

// The rules of the AI tick and the level steps that the soldier and the companion share, for
// Soldier.cpp and Miller.cpp only. C is the character (Soldier or Miller): its GetBetweenTarget (the
// target it would choose now), SetTarget, blackboard() and the entries GoToIdle, GoToShot, GoToAttack.

#include "engine/scene/Transform.h"
#include "game/ai/ITarget.h"
#include "game/enemies/Zombie.h"
#include "game/level/ActionType.h"
#include "game/level/LevelAction.h"
#include "game/npc/NpcCombat.h"

namespace Vexmoor::detail {

// The squared 3D distance from the character to the target.
inline float SquaredDistance(const IScript& character, const ITarget& target)
{
    return (target.transform()->position() - character.transform()->position()).sqrMagnitude();
}

// While the rotation is overridden to face the target: the wanted rotation is the look along the
// horizontal direction to it.
template <class C> void FaceTarget(C& character)
{
    auto& board = *character.blackboard();
    if (!board.isOverrideRotation || !board.isRotateToTarget) return;
    if (const ITarget* target = board.target.get())
        NpcCombat::HorizontalLook(character.transform()->position(), target->transform()->position(),
                                  board.rotation);
}

// Idle and Travel: a target in range and in sight becomes the target; closer than `attackRadius` it is
// struck, else shot.
template <class C> void LookForTarget(C& character, float attackRadius)
{
    ITarget* target = character.GetBetweenTarget();
    if (target == nullptr) return;
    character.SetTarget(target);
    if (SquaredDistance(character, *target) < attackRadius * attackRadius)
        character.GoToAttack();
    else
        character.GoToShot();
}

// Shot: a nearer living target in sight takes the place of the target; a crawling standard zombie is
// aimed at with the chest; a dead target is replaced by the one in sight, or the character idles; a
// target closer than 1 m is struck.
template <class C> void KeepShooting(C& character)
{
    constexpr float ATTACK_DISTANCE_SQUARED = 1.0f;
    auto& board = *character.blackboard();
    ITarget* nearest = character.GetBetweenTarget();
    if (nearest != nullptr && nearest != board.target.get() && !nearest->IsDead())
        character.SetTarget(nearest);
    ITarget* target = board.target.get();
    // The standard zombie only (its class is final).
    if (const auto* zombie = dynamic_cast<const Zombie*>(target); zombie != nullptr && zombie->IsCrawl())
        board.chestTarget = zombie->transform();
    if (target == nullptr || target->IsDead()) {
        target = character.GetBetweenTarget();
        if (target == nullptr) {
            character.GoToIdle();
            return;
        }
        character.SetTarget(target);
    }
    if (SquaredDistance(character, *target) < ATTACK_DISTANCE_SQUARED) character.GoToAttack();
}

// Attack: without a living target the character idles.
template <class C> void EndAttackWithTarget(C& character)
{
    const ITarget* target = character.blackboard()->target.get();
    if (target == nullptr || target->IsDead()) character.GoToIdle();
}

// DisableSoldierMove: a travelling character idles and travels no more; EnableSoldierMove: travel
// allowed again. Other steps change nothing.
template <class C>
void ReceiveMoveStep(C& character, const LevelAction& action, bool travelling, bool& moveEnabled)
{
    if (action.type == ActionType::DisableSoldierMove) {
        if (travelling) character.GoToIdle();
        moveEnabled = false;
    } else if (action.type == ActionType::EnableSoldierMove) {
        moveEnabled = true;
    }
}

} // namespace Vexmoor::detail
