#pragma once

#include "engine/runtime/Subsystem.h"

namespace Vexmoor::UI::Hud {

// What the HUD keeps beyond the life of one HUD: the levels opened since the application loaded (one
// Runtime is one run of the application) and the record of the level being played. Each scene of a
// level loads behind the loading screen, which replaces the HUD's scene, so a level of several scenes
// opens one HUD per scene; what counts per level lives here and is started anew only when a level
// starts (its first scene's HUD opens):
//   - the level counts once among the levels played (the interstitial's rule);
//   - the clock (its value and direction) and the seconds played go on over the scenes;
//   - the revival is offered at most once and, once granted, never again in that level;
//   - the level end acts once.
// Main thread only.
class HudLevelRun final : public engine::Subsystem
{
public:
    // The record of the current Runtime (made on first use).
    static HudLevelRun& Current();

    // A level starts: it counts among the levels played and its record starts anew.
    void BeginLevel();
    // Levels started since the application loaded.
    int playedGames() const { return m_playedGames; }
    // The level that started last is an odd-numbered one (1st, 3rd, ...): an interstitial is due.
    bool IsInterstitial() const { return m_playedGames > 0 && m_playedGames % 2 == 1; }

    // The clock: the seconds it shows (left when counting down, elapsed when counting up), its
    // direction, and the ticks counted (seconds played) in the level.
    float time = 0.0f;
    bool countingDown = false;
    float gameTime = 0.0f;
    // The revival popup was shown; the revival was granted.
    bool resurrectOffered = false;
    bool resurrected = false;
    // The level end has started.
    bool scoreOpened = false;

private:
    int m_playedGames = 0;
};

} // namespace Vexmoor::UI::Hud
