#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/core/SystemLanguage.h"
#include "game/ui/menus/BaseMenu.h"
#include "game/ui/menus/MenuUtility.h"

namespace engine {
class Animator;
}

namespace Vexmoor {

class ImageSliderController;
class LanguageKey;

// The settings menu (scene "Config"), pushed over the home map or the pause menu. Three pages chosen by
// three tabs: Global (master volume and language), Controls (look sensitivity and auto-shot) and System
// (texture quality, 30 or 60 frames per second, shadows). It edits a copy of the stored user settings,
// loaded again at every return to the front: the volume is heard at once while it changes, the rest
// shows only on the menu's own on/off animators (integer parameter "State": 1 selected, 0 not).
// Confirm stores the copy (GameData's preferences), saves the game and closes; Cancel, and the back key
// alike, restore the heard volume and the language and close. The menu also opens the privacy-policy
// page and can revoke the privacy acceptance, which quits the game. The volume and sensitivity bars
// are the images of their sliders, so the up and down buttons move the sliders' values.
class ConfigMenu : public Menu<>
{
public:
    static constexpr std::int32_t ID_PARAMETER_STATE = MenuUtility::ID_PARAMETER_STATE;
    static constexpr float BAR_STEP = 0.1f;

    struct ConfigCache
    {
        bool autoShot = false;
        int quality = 0; // 0 high, 1 middle, 2 low
        int frameRate = 30;
        bool shadows = false;
        float volume = 1.0f;
        float sensibility = 3.0f;
        SystemLanguage language = SystemLanguage::English;

        // The sensitivity as a fraction of its range (0.1 to 6), limited to 0..1.
        float NormalizeSensivility() const;
        void SetNormalizeSensivility(float value);
    };

    enum class State
    {
        Global = 0,
        Controls = 1,
        System = 2,
    };

    void Open() override;
    void ToTheFront() override;
    // Restores the heard volume and the language, as Cancel does.
    void OnBackPress() override;
    void UpdateMenu();

    void OnOpenGlovalMenu();
    void OnOpenControlMenu();
    void OnOpenSystemMenu();
    void OnDisableAutoshot();
    void OnEnableAutoshot();
    void OnUpVolume();
    void OnDownVolume();
    void OnUpSensivility();
    void OnDownSensivility();
    void OnQualityLow();
    void OnQualityMidle();
    void OnQualityHight();
    void On30Fps();
    void On60Fps();
    void OnEnableShadow();
    void OnDisableSahdow();
    void OnEnglish();
    void OnSpanish();
    void OnFrench();
    void OnGerman();
    void OnRuassian();
    void OnPortugues();
    void OnCancel();
    void OnConfirm();
    void OnViewPolicy();
    void OnRevokePolicy();

    State state() const { return m_state; }
    const ConfigCache& cache() const { return m_configCache; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    void OpenPage(State state);
    void ShowTab(engine::Toggle* tab, engine::Image* image, bool on);
    void OnTab(State state, bool on);

    engine::Ref<engine::GameObject> m_globalMenuObject;
    engine::Ref<engine::GameObject> m_controlsMenuObject;
    engine::Ref<engine::GameObject> m_systemMenuObject;
    engine::Ref<engine::Toggle> m_globalToggle;
    engine::Ref<engine::Toggle> m_controlsToggle;
    engine::Ref<engine::Toggle> m_configToggle;
    engine::Ref<engine::Animator> m_englishAnimator;
    engine::Ref<engine::Animator> m_spanishAnimator;
    engine::Ref<engine::Animator> m_frenchAnimator;
    engine::Ref<engine::Animator> m_germanAnimator;
    engine::Ref<engine::Animator> m_russianAnimator;
    engine::Ref<engine::Animator> m_portuguesAnimator;
    engine::Ref<engine::Animator> m_autshootOnAnimator;
    engine::Ref<engine::Animator> m_autshootOffAnimator;
    engine::Ref<engine::Image> m_sensibilityBar;
    engine::Ref<ImageSliderController> m_sensibilitySlider;
    engine::Ref<engine::Image> m_volumeBar;
    engine::Ref<ImageSliderController> m_volumeSlider;
    engine::Ref<engine::Animator> m_lowQualityAnimator;
    engine::Ref<engine::Animator> m_midleQualityAnimator;
    engine::Ref<engine::Animator> m_higthQualityAnimator;
    engine::Ref<engine::Animator> m_30fpsAnimator;
    engine::Ref<engine::Animator> m_60fpsAnimator;
    engine::Ref<engine::Animator> m_shadowOnAnimator;
    engine::Ref<engine::Animator> m_shadowOffAnimator;
    engine::Ref<LanguageKey> m_revokePermissionText;
    engine::Ref<LanguageKey> m_revokeButtonText;
    engine::Ref<LanguageKey> m_cancelButtonText;
    State m_state = State::Global;
    engine::Ref<engine::Image> m_globalToggleImage;
    engine::Ref<engine::Image> m_controlsToggleImage;
    engine::Ref<engine::Image> m_configToggleImage;
    ConfigCache m_configCache;
    engine::Ref<ImageSliderController> m_subscribedVolume;
    engine::Ref<ImageSliderController> m_subscribedSensibility;
    engine::EventToken m_globalTab;
    engine::EventToken m_controlsTab;
    engine::EventToken m_configTab;
};

} // namespace Vexmoor
