#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/core/Script.h"
#include "game/ui/GameScoreResult.h"
#include "game/ui/HUDRenderElement.h"
#include "game/ui/HudMenuData.h"

namespace engine {
class Sprite;
}

namespace Vexmoor {
class LanguageKey;
class Talk;
} // namespace Vexmoor

namespace Vexmoor::UI::Hud {

// The in-game HUD, as the level flow reaches it: the level end, the objective list, the level clock,
// the scene fades, talks, the helper line and the forced element states. Only these members are
// declared here, with neutral bodies (nothing shown, fades of no length); the HUD itself (its scene,
// widgets, clock and the level end with its rewards) comes with the menus and HUD. The player holds
// the HUD of the running level (PlayerHandler::Hud). Main thread only.
class HudMenu : public Script
{
public:
    // The open data: the level the HUD shows (its currentLevel is null before the HUD is opened).
    const HudMenuData& Data() const { return m_data; }
    void Open(HudMenuData data) { m_data = std::move(data); }

    // Ends the level with the result; acts only on its first call in a level (the reason goes to the
    // log only).
    virtual void OpenScore(GameScoreResult /*result*/, std::string_view /*reason*/) {}

    // Posts an objective (a counter of `maxCounter` when above 0; -1 shows none), animated or not.
    virtual void PostNewObjectiveText(std::string_view /*id*/, LanguageKey* /*text*/, int /*maxCounter*/,
                                      bool /*animated*/)
    {
    }
    // Marks every posted objective of that id complete.
    virtual void SetObjectiveComplete(std::string_view /*id*/) {}
    // Shows the counter value of the objective of that id.
    virtual void SetObjectiveCounter(std::string_view /*id*/, int /*value*/) {}
    // Makes the level clock count down from `seconds`.
    virtual void SetMaxTime(float /*seconds*/) {}

    // Start the fade out of a scene, and the fade in of the next; each answers its length in seconds.
    virtual float ExitScene() { return 0.0f; }
    virtual float EnterScene() { return 0.0f; }

    // Shows an icon for `seconds`.
    virtual void ShowPickIcon(engine::Sprite* /*icon*/, float /*seconds*/) {}
    // Plays a talk; its end is reported with GameManager::CompletedAction(ActionType::Talk).
    virtual void ShowTalk(Talk* /*talk*/) {}
    // Forces an element shown or hidden.
    virtual void ForceRenderOption(HUDRenderElement /*option*/, bool /*status*/) {}
    // Shows a helper line for `duration` seconds, on the upper or lower side; `onComplete` is called
    // once the line has been shown.
    virtual void ShowHelperDialogue(engine::Sprite* /*character*/, LanguageKey* /*text*/, float /*duration*/,
                                    bool /*isUp*/, std::function<void()> onComplete)
    {
        if (onComplete) onComplete();
    }
    virtual void HideHelperDialogue() {}

private:
    HudMenuData m_data;
};

} // namespace Vexmoor::UI::Hud
