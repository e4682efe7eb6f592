#pragma once

// Stand-ins of the subsystems the level flow and the player call that are not built yet, so that
// `vexmoor` can play a sample level headless: a HUD that prints what it is told and does the part of the
// level end that the save needs, a menu stack that answers the loading screen and the HUD, and a boot
// screen that starts the game and the level. Each goes as its subsystem lands.

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Routine.h"
#include "game/core/Script.h"
#include "game/ui/HudMenu.h"
#include "game/ui/MenuManager.h"

namespace engine {
class Template;
}

namespace Vexmoor {
class LevelSettings;
namespace Player {
class PlayerHandler;
}
} // namespace Vexmoor

namespace vexmoor {

class ScriptedDriver;

// Prints the level's HUD events: objectives, the clock, forced elements, the player's health as it
// changes, its death, and the level's end. Its first OpenScore of a level ends the level director and
// does what the HUD's level end does before its banner: the rewards credited (the scoreboard's coins
// and experience, plus the completed level's bonus scaled by the difficulty), the level recorded as
// completed (with the clock's time) or not, and the game saved through the services.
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
    // The player's game start is over: prints where it was placed and starts the clock from the level's
    // time limit (when it has one enabled) or from 0; a level's start (not a scene change) clears the
    // last level's end.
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

// The menu stack as far as a headless run needs it. The loading screen of the level director loads
// the requested scene, waits until it is active, then reports it ready. The HUD push (additive, from
// the player's game start) opens the ConsoleHud with its data, made on the first push on an object of
// its own that outlives the scene loads, and answers a completed operation. Every other menu is
// refused (null).
class HeadlessMenus final : public Vexmoor::MenuManager
{
public:
    // The HUD of the pushes so far (null before the first).
    ConsoleHud* Hud() const { return m_hud.get(); }

protected:
    std::shared_ptr<engine::AsyncOperation> PushMenu(const std::type_info& menu,
                                                     std::shared_ptr<Vexmoor::IMenuData> data,
                                                     engine::LoadSceneMode mode) override;

private:
    engine::Routine Load(std::shared_ptr<Vexmoor::IMenuData> request,
                         std::shared_ptr<engine::AsyncOperation> done);

    engine::Ref<ConsoleHud> m_hud;
};

// The boot screen, and the store before the level, as far as a headless run needs them. From its first
// frame it: accepts the privacy policy when it was not yet; runs the services' start-up (the sign-in,
// the save slots read and compared, the longest played loaded, else a new game with the start grant) and
// prints the game it gave; sets the saved language; makes the player from `playerTemplate` and waits
// for its boot (its weapons built), with the scripted driver that plays it; has the services grant the
// start weapons and levels still locked; gives each weapon of `level` not owned yet, as the store would
// sell it, saving as the store does after a purchase; and starts `level`. A player template that does not
// instantiate stops it with Error().
class HeadlessBoot final : public Vexmoor::Script
{
public:
    engine::Ref<engine::Template> playerTemplate;
    engine::Ref<Vexmoor::LevelSettings> level;

    // The level has been started.
    bool Done() const { return m_done; }
    // What stopped the boot, or empty.
    const std::string& Error() const { return m_error; }
    // The player and its driver (null until the boot made them).
    Vexmoor::Player::PlayerHandler* Player() const;
    ScriptedDriver* Driver() const;
    // The names of the weapon settings the store stand-in gave.
    const std::vector<std::string>& Bought() const { return m_bought; }

protected:
    void OnStart() override;

private:
    engine::Routine Run();
    bool MakePlayer();
    void BuyLevelWeapons();

    engine::Ref<Vexmoor::Player::PlayerHandler> m_player;
    engine::Ref<ScriptedDriver> m_driver;
    std::vector<std::string> m_bought;
    std::string m_error;
    bool m_done = false;
};

} // namespace vexmoor
