/*
 * Finds the record in the current Runtime and resets its per-level values, while the count of
 * played levels only grows.
 */
#include "game/ui/hud/HudLevelRun.h"

#include "engine/runtime/Runtime.h"

namespace Vexmoor::UI::Hud {

HudLevelRun& HudLevelRun::Current()
{
    return engine::Runtime::Current().Get<HudLevelRun>();
}

void HudLevelRun::BeginLevel()
{
    ++m_playedGames;
    time = 0.0f;
    countingDown = false;
    gameTime = 0.0f;
    resurrectOffered = false;
    resurrected = false;
    scoreOpened = false;
}

} // namespace Vexmoor::UI::Hud
