#pragma once

// Stand-ins of the subsystems the level flow and the player call that are not built yet, so that
// `vexmoor` can play a sample level headless: a HUD that prints what it is told, and a menu stack that
// answers the loading screen and the HUD. Each goes as its subsystem lands.

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Ref.h"
#include "engine/scene/Routine.h"
#include "game/ui/HudMenu.h"
#include "game/ui/MenuManager.h"

namespace vexmoor {

// Prints the level's HUD events: objectives, the clock, forced elements, the player's health as it
// changes, its death, and the level's end; its first OpenScore of a level ends the level director.
class ConsoleHud final : public Vexmoor::UI::Hud::HudMenu
{
public:
    // Called once with the result and reason of the level's end.
    std::function<void(Vexmoor::UI::Hud::GameScoreResult, const std::string&)> onEnd;

    void OpenScore(Vexmoor::UI::Hud::GameScoreResult result, std::string_view reason) override;
    void PostNewObjectiveText(std::string_view id, Vexmoor::LanguageKey* text, int maxCounter,
                              bool animated) override;
    void SetObjectiveComplete(std::string_view id) override;
    void SetObjectiveCounter(std::string_view id, int value) override;
    void SetMaxTime(float seconds) override;
    void ForceRenderOption(Vexmoor::UI::Hud::HUDRenderElement option, bool status) override;
    // The player's game start is over: prints where it was placed.
    void ClearHud(bool isChangeScene) override;
    // The reason of the level's end at the player's death.
    static constexpr const char* DEATH_REASON = "Player Is Dead.";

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

private:
    bool m_ended = false;
    Vexmoor::UI::Hud::GameScoreResult m_result = Vexmoor::UI::Hud::GameScoreResult::Faild;
    std::string m_reason;
    int m_health = -1;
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

} // namespace vexmoor
