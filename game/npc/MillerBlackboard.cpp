/*
 * Refreshes the companion's AI state through its base, then resets its speeds.
 */
#include "game/npc/MillerBlackboard.h"

namespace Vexmoor {

MillerBlackboard::MillerBlackboard() = default;
MillerBlackboard::~MillerBlackboard() = default;

void MillerBlackboard::Refresh()
{
    ArmedBlackboard::Refresh();
    ResetSpeeds();
}

} // namespace Vexmoor
