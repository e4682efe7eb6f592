#pragma once

// Stand-ins of the subsystems the level flow and the player call that are not built yet, so that
// `vexmoor` can play a sample level headless: a HUD that prints what it is told and does the part of the
// level end that the save needs. It goes as the HUD lands.

#include <string>
#include <string_view>

#include "game/ui/HudMenu.h"

namespace vexmoor {

// The "Hud" menu of a headless run: the app registers it under the HUD's type name, so that the Hud
// scene the player's game start pushes holds it. It prints the level's HUD events: objectives, the
// clock, forced elements, the player's health as it changes, its death, and the level's end. Its
// first OpenScore of a level ends the level director and does what the HUD's level end does before its
// banner: the rewards credited (the scoreboard's coins and experience, plus the completed level's bonus
// scaled by the difficulty), the level recorded as completed (with the clock's time) or not, and the
// game saved through the services.
class ConsoleHud final : public Vexmoor::UI::Hud::HudMenu
{
public:
    // The reason of the level's end at the player's death.
    static constexpr const char* DEATH_REASON = "Player Is Dead.";
    // The clock counts down from a time above this, else up.
    static constexpr float COUNT_DOWN_MIN = 0.000001f;

    void OpenScore(Vexmoor::UI::Hud::GameScoreResult result, std::string_view reason) override;
    void PostNewObjectiveText(std::string_view id, Vexmoor::LanguageKey* text, int maxCounter,
                              bool animated) override;
    void SetObjectiveComplete(std::string_view id) override;
    void SetObjectiveCounter(std::string_view id, int value) override;
    // Restarts the clock from `seconds`.
    void SetMaxTime(float seconds) override;
    void ForceRenderOption(Vexmoor::UI::Hud::HUDRenderElement option, bool status) override;
    // The player's game start is over: prints where it was placed, starts the clock from the level's
    // time limit (when it has one enabled) or from 0, sets the game playing at time scale 1 and closes
    // the loading screen, as the HUD does.
    void ClearHud(bool isChangeScene) override;

    // Prints the health (not below 0) when it differs from the last one printed.
    void SetPlayerHealth(int health, int shield, int maxHealh, int maxShield) override;
    // Prints the death and, as the HUD's death screen of a level without revival does, ends the level
    // as failed with DEATH_REASON.
    void OnPlayerDied() override;

    bool Ended() const { return m_ended; }
    // The result and reason of the level's end (meaningful once Ended).
    Vexmoor::UI::Hud::GameScoreResult Result() const { return m_result; }
    const std::string& Reason() const { return m_reason; }
    // The last health the player showed (-1 before the first).
    int ShownHealth() const { return m_health; }
    // The clock's seconds now: one tick per second of game time, the first at its start; counting down
    // it stops at 0.
    float ClockSeconds() const;

private:
    void StartClock(float seconds);
    // The level end's rewards, record and save.
    void CreditAndSave(Vexmoor::UI::Hud::GameScoreResult result, float clock);

    bool m_ended = false;
    Vexmoor::UI::Hud::GameScoreResult m_result = Vexmoor::UI::Hud::GameScoreResult::Faild;
    std::string m_reason;
    int m_health = -1;
    float m_clockFrom = 0.0f;
    double m_clockStart = -1.0; // game time of the clock's start; below 0 before it starts
};

} // namespace vexmoor
