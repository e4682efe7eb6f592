/*
 * Picks which attack or hit animation the monk plays, drawing a random variant index for the
 * inherited transition calls.
 */
#include "game/enemies/ZombieSpecialMonkBlackboard.h"

#include "engine/core/Random.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/ZombieSpecialMonkSettings.h"
#include "game/level/LevelSettings.h"

namespace Vexmoor {

ZombieSpecialMonkBlackboard::ZombieSpecialMonkBlackboard() = default;
ZombieSpecialMonkBlackboard::~ZombieSpecialMonkBlackboard() = default;

void ZombieSpecialMonkBlackboard::AnimatorGoToAttack()
{
    // The upper bound is exclusive: with two variants the draw is 0 or 1.
    GoToAttackVariant(engine::Random::Range(0, ATTACK_VARIANTS));
}

void ZombieSpecialMonkBlackboard::AnimatorGoToHit()
{
    GoToHitVariant(engine::Random::Range(0, HIT_VARIANTS));
}

} // namespace Vexmoor
