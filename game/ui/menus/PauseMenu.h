#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/ui/menus/BaseMenu.h"
#include "game/ui/menus/IMenuData.h"
#include "game/ui/menus/MenuUtility.h"

namespace engine {
class Animator;
}

namespace Vexmoor {

class ImageSliderController;
class LevelSettings;

// The pause menu's open data: the running level.
class PauseMenuData : public IMenuData
{
public:
    PauseMenuData() = default;
    explicit PauseMenuData(LevelSettings* level);

    engine::Ref<LevelSettings> currentLevel;
};

// The pause menu, an object of the HUD's scene that the HUD pushes in-scene. While it is in front game
// time stands still and the cursor is free. Its master volume, look sensitivity and auto-shot are
// written straight to the stored user settings as they change (the heard volume follows when the
// settings menu or the next start applies it). It stays interactable under the settings menu. Home
// stops the level (its routine and its time limit) before it opens the home map, and reports the
// level's end unsuccessful; restart reports "restart_level" and the end, and starts the level again
// behind the loading screen; popped, it releases the trigger of the player's weapon.
class PauseMenu : public Menu<PauseMenuData>
{
public:
    static constexpr std::int32_t ID_PARAMETER_STATE = MenuUtility::ID_PARAMETER_STATE;
    static constexpr const char* RESTART_EVENT = "restart_level";
    static constexpr float BAR_STEP = 0.1f;

    void Open(const PauseMenuData& data) override;
    void ToTheFront() override;
    void ToTheBottom() override {}
    void Remove() override;
    void UpdateMenu();

    void OnDisableAutoshot();
    void OnEnableAutoshot();
    void OnUpVolume();
    void OnDownVolume();
    void OnUpSensivility();
    void OnDownSensivility();
    void OnHome();
    void OnConfig();
    void OnClose();
    void OnRestart();

    LevelSettings* currentLevel() const { return m_currentLevel.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    engine::Ref<engine::Image> m_volumeBar;
    engine::Ref<ImageSliderController> m_volumeSlider;
    engine::Ref<engine::Image> m_sensibilityBar;
    engine::Ref<ImageSliderController> m_sensibilitySlider;
    engine::Ref<engine::Animator> m_onAutoshotAnimator;
    engine::Ref<engine::Animator> m_offAutoshotAnimator;
    engine::Ref<LevelSettings> m_currentLevel;
    engine::Ref<ImageSliderController> m_subscribedVolume;
    engine::Ref<ImageSliderController> m_subscribedSensibility;
};

} // namespace Vexmoor
