/*
 * Picks random attack and hit variants for the inspector's animator and passes them to the base's
 * GoToAttackVariant and GoToHitVariant.
 */
#include "game/enemies/ZombieInspectorBlackboard.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/ZombieInspectorSettings.h"
#include "game/level/LevelSettings.h"

namespace Vexmoor {

ZombieInspectorBlackboard::ZombieInspectorBlackboard() = default;
ZombieInspectorBlackboard::~ZombieInspectorBlackboard() = default;

void ZombieInspectorBlackboard::AnimatorGoToAttack()
{
    const engine::Animator* driven = animator.get();
    const int count = driven != nullptr ? driven->GetInteger(AnimatorParameters::ATTACK_COUNT) : 0;
    // The upper bound is exclusive: a count of 3 draws 0, 1 or 2. A missing animator counts as 0
    // variants and gives variant 0.
    GoToAttackVariant(count > 0 ? engine::Random::Range(0, count) : 0);
}

void ZombieInspectorBlackboard::AnimatorGoToHit()
{
    GoToHitVariant(engine::Random::Range(0, HIT_VARIANTS));
}

} // namespace Vexmoor
