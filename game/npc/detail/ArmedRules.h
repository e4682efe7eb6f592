#pragma once

// The rules of the AI tick, the state entries and the level steps that the soldier and the companion
// share, for Soldier.cpp and Miller.cpp only. C is the character (Soldier or Miller): its
// GetBetweenTarget (the target it would choose now), SetTarget, blackboard(), animator and navigation,
// and the entries GoToIdle, GoToShot, GoToAttack. The animator names are its blackboard's.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"
#include "game/ai/ITarget.h"
#include "game/ai/TravelPoint.h"
#include "game/core/RandomController.h"
#include "game/core/Timer.h"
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

// The animator parameters of the character's blackboard class.
template <class C>
using ParametersOf =
    typename std::remove_reference_t<decltype(*std::declval<C&>().blackboard())>::AnimatorParameters;

// A timer that is not running starts; a running one goes on.
inline void StartUnlessRunning(Timer& timer)
{
    if (!timer.IsActive()) timer.Start();
}

// A travel point drawn uniformly from the list; null for an empty list or a point that is gone.
inline const TravelPoint* DrawTravelPoint(const std::vector<engine::Ref<TravelPoint>>& points,
                                          RandomController& random)
{
    if (points.empty()) return nullptr;
    const int index = random.Range(0, static_cast<std::int32_t>(points.size()));
    return points[static_cast<std::size_t>(index)].get();
}

// What each state entry does to the blackboard, the animator and the move; the callers add their state,
// timers, sounds and head target.

// Idle: no rotation override, no facing, no chest target; "shot" and "walk" off, "attack" reset.
template <class C> void EnterIdle(C& character)
{
    using P = ParametersOf<C>;
    auto& board = *character.blackboard();
    board.isOverrideRotation = false;
    board.isRotateToTarget = false;
    board.chestTarget = nullptr;
    if (engine::Animator* animator = character.GetAnimator()) {
        animator->SetBool(P::SHOT, false);
        animator->SetBool(P::WALK, false);
        animator->ResetTrigger(P::ATTACK);
    }
}

// Travel: no look-at targets; "walk-speed" 1, "shot" off, "walk" on; a move to the point.
template <class C> void EnterTravel(C& character, const TravelPoint& point, float stopDistance)
{
    using P = ParametersOf<C>;
    auto& board = *character.blackboard();
    board.chestTarget = nullptr;
    board.headTarget = nullptr;
    if (engine::Animator* animator = character.GetAnimator()) {
        animator->SetFloat(P::WALK_SPEED, 1.0f);
        animator->SetBool(P::SHOT, false);
        animator->SetBool(P::WALK, true);
    }
    character.MoveToPoint(point.transform()->position(), stopDistance);
}

// Shot (`attack` false) and Attack (true): the rotation overridden to face the target, no head target,
// "aggressive" on, "walk" off; shooting: "shot" on and "attack" reset; striking: "shot" off and
// "attack" fired.
template <class C> void EnterFight(C& character, bool attack)
{
    using P = ParametersOf<C>;
    auto& board = *character.blackboard();
    board.isOverrideRotation = true;
    board.isRotateToTarget = true;
    board.headTarget = nullptr;
    engine::Animator* animator = character.GetAnimator();
    if (animator == nullptr) return;
    animator->SetBool(P::AGGRESSIVE, true);
    animator->SetBool(P::WALK, false);
    animator->SetBool(P::SHOT, !attack);
    if (attack)
        animator->SetTrigger(P::ATTACK);
    else
        animator->ResetTrigger(P::ATTACK);
}

// Hit: no override, facing or look-at targets; "walk-speed" `walkSpeed`, "hit" fired, "shot" off,
// "walk" and "aggressive" on; a flight to a random point fleeMin to fleeMax ahead and aside.
template <class C>
void EnterHit(C& character, float walkSpeed, float fleeMin, float fleeMax, float stopDistance)
{
    using P = ParametersOf<C>;
    auto& board = *character.blackboard();
    board.isOverrideRotation = false;
    board.isRotateToTarget = false;
    board.chestTarget = nullptr;
    board.headTarget = nullptr;
    if (engine::Animator* animator = character.GetAnimator()) {
        animator->SetFloat(P::WALK_SPEED, walkSpeed);
        animator->SetTrigger(P::HIT);
        animator->SetBool(P::SHOT, false);
        animator->SetBool(P::WALK, true);
        animator->SetBool(P::AGGRESSIVE, true);
    }
    character.MoveToPoint(character.GetRandomPoint(fleeMin, fleeMax)->position(), stopDistance);
}

// Dead: no override, facing or chest target; "attack", "reload" and "hit" reset, "died" fired; the
// motor off.
template <class C> void EnterDead(C& character)
{
    using P = ParametersOf<C>;
    auto& board = *character.blackboard();
    board.isOverrideRotation = false;
    board.isRotateToTarget = false;
    board.chestTarget = nullptr;
    if (engine::Animator* animator = character.GetAnimator()) {
        animator->ResetTrigger(P::ATTACK);
        animator->ResetTrigger(P::RELOAD);
        animator->ResetTrigger(P::HIT);
        animator->SetTrigger(P::DIED);
    }
    character.SetPhysicController(false);
}

} // namespace Vexmoor::detail
