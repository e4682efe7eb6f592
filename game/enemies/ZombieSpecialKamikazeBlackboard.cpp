/*
 * Resets the kamikaze's per-life values and switches its animator between running and idle;
 * without an animator the commands do nothing.
 */
#include "game/enemies/ZombieSpecialKamikazeBlackboard.h"

#include "engine/animation/Animator.h"
#include "game/enemies/ZombieSpecialKamikazeSettings.h"

namespace Vexmoor::Enemies::SpecialKamikaze {

namespace {
using Parameters = ZombieSpecialKamikazeBlackboard::AnimatorParameters;
} // namespace

ZombieSpecialKamikazeBlackboard::ZombieSpecialKamikazeBlackboard() = default;
ZombieSpecialKamikazeBlackboard::~ZombieSpecialKamikazeBlackboard() = default;

void ZombieSpecialKamikazeBlackboard::Refresh()
{
    ClearLife();
}

void ZombieSpecialKamikazeBlackboard::AnimatorGoToRun()
{
    engine::Animator* driven = animator.get();
    if (driven == nullptr) return;
    // The style goes in before "run" is raised, so the animator does not start the run with the
    // style of an earlier life.
    driven->SetInteger(Parameters::RUN_MODE, static_cast<int>(runMode));
    driven->SetBool(Parameters::RUN, true);
}

void ZombieSpecialKamikazeBlackboard::AnimatorGoToIdle()
{
    if (engine::Animator* driven = animator.get()) driven->SetBool(Parameters::RUN, false);
}

} // namespace Vexmoor::Enemies::SpecialKamikaze
