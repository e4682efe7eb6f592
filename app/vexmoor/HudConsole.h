#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "game/core/Script.h"
#include "game/ui/hud/HudMenu.h"

namespace Vexmoor {
class LevelSettings;
}

namespace vexmoor {

// Prints what the real HUD of the running level is told, one line each: the objectives posted (when
// the script posts them, not when a scene replays them), their counters and completion, the clock
// started, and the level's end with the rewards it credited. It follows the HUD the player holds (the
// player's game start pushes one per scene of a level) and keeps what the last level end was, which
// outlives the HUD (the score screen replaces it) and the HUDs of other levels, until the HUD of that
// level started again (one whose level end has not started) comes.
class HudConsole final : public Vexmoor::Script
{
public:
    // The level has ended (meaningful for the rest once true).
    bool Ended() const { return m_ended; }
    Vexmoor::UI::Hud::GameScoreResult Result() const { return m_end.result; }
    const std::string& Reason() const { return m_reason; }
    // The coins and experience the level end credited, and the completed level's part of them.
    int RewardMoney() const { return m_end.rewardMoney; }
    int RewardExperience() const { return m_end.rewardExperience; }
    int ResultMoney() const { return m_end.resultMoney; }
    // The HUD it listens to (null before the first game start and once the HUD is gone).
    Vexmoor::UI::Hud::HudMenu* Hud() const { return m_hud.get(); }

protected:
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void Listen(Vexmoor::UI::Hud::HudMenu* hud);
    void Forget();
    void OnObjectivePosted(std::string_view id, int maxCounter, bool animated);
    void OnObjectiveCounter(std::string_view id, int value);
    void OnObjectiveCompleted(std::string_view id);
    void OnClockStarted(float seconds);
    void OnLevelEnd(const Vexmoor::UI::Hud::HudMenu::LevelEnd& end);

    engine::Ref<Vexmoor::UI::Hud::HudMenu> m_hud;
    bool m_ended = false;
    // The level of the last end (the level director's then).
    engine::Ref<Vexmoor::LevelSettings> m_endLevel;
    Vexmoor::UI::Hud::HudMenu::LevelEnd m_end;
    std::string m_reason;
};

} // namespace vexmoor
