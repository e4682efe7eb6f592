/*
 * Resets the low-cost zombie's own part of the shared state and turns flight and death into
 * animator parameter writes. A flight is a pair of calls: the begin lowers END_FLY and picks the
 * animation, and the end raises it again.
 */
#include "game/enemies/ZombieLowcostBalckboard.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "game/enemies/IZombieHitCollider.h"
#include "game/enemies/ZombieLowcostSettings.h"

namespace Vexmoor {

namespace {
using Parameters = ZombieLowcostBalckboard::AnimatorParameters;

// Death animations are numbered from 1, so the draw below runs over 1 to 4.
constexpr int DEATH_VARIANTS = 4;
} // namespace

ZombieLowcostBalckboard::ZombieLowcostBalckboard() = default;
ZombieLowcostBalckboard::~ZombieLowcostBalckboard() = default;

void ZombieLowcostBalckboard::Refresh()
{
    BaseZombieBlackboard::Refresh();
    settings = nullptr;
    headHealth = 0.0f;
    isForcePeaseful = false;
    isForceAggresive = false;
    spawnPointID = -1;
}

float ZombieLowcostBalckboard::MinHitDuration() const
{
    return settings ? settings->minHitDuration : 0.0f;
}

void ZombieLowcostBalckboard::AnimatorBeginFly(FlyType type)
{
    // Cleared before the trigger fires, since the previous flight left it on and the new one could
    // end at once.
    animator->SetBool(Parameters::END_FLY, false);
    animator->SetInteger(Parameters::FLY_TYPE, static_cast<int>(type));
    animator->SetTrigger(Parameters::START_FLY);
}

void ZombieLowcostBalckboard::AnimatorEndFly()
{
    animator->SetBool(Parameters::END_FLY, true);
}

void ZombieLowcostBalckboard::AnimatorGoToDead()
{
    animator->SetTrigger(Parameters::DEATH);
    // The integer draw leaves out its upper bound, so Range(1, 5) needs the + 1 to reach variant
    // 4.
    animator->SetInteger(Parameters::DEATH_TYPE, engine::Random::Range(1, DEATH_VARIANTS + 1));
}

} // namespace Vexmoor
