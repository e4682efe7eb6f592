/*
 * Edits the player's settings in a cache and writes them to GameData only on confirmation.
 * ToTheFront fills the cache, choice handlers such as OnQualityLow change one field of it, and
 * UpdateMenu redraws the tabs and the shown page from it. Volume and sensitivity run the other
 * way: their handlers move a bar, and UpdateMenu reads the slider back into the cache. A bar must
 * therefore be set before UpdateMenu runs, or the slider's old value replaces the cached one.
 */
#include "game/ui/menus/ConfigMenu.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/runtime/Application.h"
#include "game/core/AudioManager.h"
#include "game/core/LanguageKey.h"
#include "game/core/LanguageManager.h"
#include "game/core/UIExtensions.h"
#include "game/data/GameData.h"
#include "game/services/ServicesManager.h"
#include "game/ui/menus/ImageSliderController.h"
#include "game/ui/menus/IntroMenu.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/menus/MenuUtility.h"

namespace Vexmoor {

using Data::GameData;

namespace {
void SetHeardVolume(float volume)
{
    // With no audio manager the volume is simply not heard; the cached and stored values do not
    // depend on it.
    if (AudioManager* audio = AudioManager::Instance()) audio->SetVolume(volume);
}
} // namespace

// With the range 0.1 to 6, a sensitivity of 3.0 gives (3.0 - 0.1) / 5.9, about 0.49. A stored
// value outside the range, such as 7, is limited to 1 here but stays unchanged in the cache.
float ConfigMenu::ConfigCache::NormalizeSensivility() const
{
    return std::clamp((sensibility - GameData::MIN_SENSIVILITY) /
                          (GameData::MAX_SENSIVILITY - GameData::MIN_SENSIVILITY),
                      0.0f, 1.0f);
}

// The inverse of NormalizeSensivility: 0.5 becomes 0.1 + 5.9 * 0.5 = 3.05. Clamping the fraction
// first keeps the result inside the range whatever is passed in.
void ConfigMenu::ConfigCache::SetNormalizeSensivility(float value)
{
    sensibility = GameData::MIN_SENSIVILITY +
                  (GameData::MAX_SENSIVILITY - GameData::MIN_SENSIVILITY) * std::clamp(value, 0.0f, 1.0f);
}

void ConfigMenu::OnCreate()
{
    Menu<>::OnCreate();
    m_configCache = ConfigCache();
    const auto imageOf = [](const engine::Ref<engine::Toggle>& tab) -> engine::Image* {
        const engine::Toggle* toggle = tab.get();
        return toggle != nullptr ? toggle->GetComponentInChildren<engine::Image>(true) : nullptr;
    };
    // Looked up once and kept, because UpdateMenu needs these images at every redraw. A missing
    // tab or image leaves a null reference, which ShowTab accepts.
    m_globalToggleImage = imageOf(m_globalToggle);
    m_controlsToggleImage = imageOf(m_controlsToggle);
    m_configToggleImage = imageOf(m_configToggle);
    // The sliders subscribed to are remembered apart from the fields, so OnDestroyed unsubscribes
    // from these same objects even if the fields have come to refer to others.
    m_subscribedVolume = m_volumeSlider;
    m_subscribedSensibility = m_sensibilitySlider;
    // This is the path of a dragged slider: its change event runs UpdateMenu, which reads the new
    // value into the cache. The handler itself receives no value.
    if (ImageSliderController* volume = m_subscribedVolume.get())
        volume->OnChangeValue.Add(this, &ConfigMenu::UpdateMenu);
    if (ImageSliderController* sensibility = m_subscribedSensibility.get())
        sensibility->OnChangeValue.Add(this, &ConfigMenu::UpdateMenu);
    // The tabs choose their page as they are switched on; switching the shown one off puts it back.
    if (engine::Toggle* tab = m_globalToggle.get())
        m_globalTab = tab->onValueChanged.Add([this](bool on) { OnTab(State::Global, on); });
    if (engine::Toggle* tab = m_controlsToggle.get())
        m_controlsTab = tab->onValueChanged.Add([this](bool on) { OnTab(State::Controls, on); });
    if (engine::Toggle* tab = m_configToggle.get())
        m_configTab = tab->onValueChanged.Add([this](bool on) { OnTab(State::System, on); });
}

void ConfigMenu::OnDestroyed()
{
    // Sliders are unsubscribed by the same object and method pair that was added, tabs by the
    // token kept from OnCreate. Whatever has been destroyed before the menu resolves to null and
    // is skipped.
    if (ImageSliderController* volume = m_subscribedVolume.get())
        volume->OnChangeValue.Remove(this, &ConfigMenu::UpdateMenu);
    if (ImageSliderController* sensibility = m_subscribedSensibility.get())
        sensibility->OnChangeValue.Remove(this, &ConfigMenu::UpdateMenu);
    if (engine::Toggle* tab = m_globalToggle.get()) tab->onValueChanged.Remove(m_globalTab);
    if (engine::Toggle* tab = m_controlsToggle.get()) tab->onValueChanged.Remove(m_controlsTab);
    if (engine::Toggle* tab = m_configToggle.get()) tab->onValueChanged.Remove(m_configTab);
    Menu<>::OnDestroyed();
}

void ConfigMenu::OnTab(State state, bool on)
{
    // When the player changes tabs, the events may come in either order. If the old tab's off
    // event is first, m_state still names the old page and that page is redrawn; the new tab's on
    // event then sets m_state and corrects everything.
    if (on)
        OpenPage(state);
    else
        UpdateMenu();
}

void ConfigMenu::Open()
{
    // Only the page is chosen here. Nothing is drawn until UpdateMenu runs, and the settings are
    // not loaded until ToTheFront.
    m_state = State::Global;
}

void ConfigMenu::ToTheFront()
{
    BaseMenu::ToTheFront();
    // Loading overwrites whatever was changed but not confirmed. m_state is left alone, so the
    // menu comes back on the page it had.
    m_configCache.autoShot = GameData::AutoShot();
    m_configCache.frameRate = GameData::MaxFrameRate();
    m_configCache.quality = GameData::TextureQuality();
    m_configCache.sensibility = GameData::Sensibility();
    m_configCache.shadows = GameData::EnableShadows();
    m_configCache.volume = GameData::AudioVolume();
    m_configCache.language = GameData::Language();
    // Both bars take the loaded values before UpdateMenu, which on the Global or Controls page
    // reads the slider back into the cache. The sensitivity bar needs the fraction, whereas the
    // volume is used as a fraction already.
    MenuUtility::SetFill(m_sensibilityBar, m_configCache.NormalizeSensivility());
    MenuUtility::SetFill(m_volumeBar, m_configCache.volume);
    UpdateMenu();
}

void ConfigMenu::ShowTab(engine::Toggle* tab, engine::Image* image, bool on)
{
    // Setting the toggle with notification would raise onValueChanged, and OnTab would call
    // UpdateMenu again from inside UpdateMenu. The silent setter breaks that loop.
    if (tab != nullptr) tab->SetIsOnWithoutNotify(on);
    if (image != nullptr) ImageExtension::SetAlpha(*image, on ? 1.0f : 0.0f);
}

void ConfigMenu::UpdateMenu()
{
    const auto showPage = [](const engine::Ref<engine::GameObject>& page, bool shown) {
        if (engine::GameObject* object = page.get()) object->SetActive(shown);
    };
    // Each page and tab is compared with the one m_state, so no more than one page is shown, and a
    // toggle the player has just switched off is set on again.
    showPage(m_globalMenuObject, m_state == State::Global);
    showPage(m_controlsMenuObject, m_state == State::Controls);
    showPage(m_systemMenuObject, m_state == State::System);
    ShowTab(m_globalToggle.get(), m_globalToggleImage.get(), m_state == State::Global);
    ShowTab(m_controlsToggle.get(), m_controlsToggleImage.get(), m_state == State::Controls);
    ShowTab(m_configToggle.get(), m_configToggleImage.get(), m_state == State::System);

    // Only the shown page's controls are refreshed. The others can be left stale because OpenPage
    // runs UpdateMenu for a page when it is opened. It also means a slider is read only while its
    // own page is shown.
    switch (m_state) {
    case State::Global: {
        // The slider is the source of the volume here, not the cache. Without a slider the cache
        // keeps its loaded volume, which is still sent to the audio below.
        if (const ImageSliderController* volume = m_volumeSlider.get())
            m_configCache.volume = volume->NormalaiceValue();
        SetHeardVolume(m_configCache.volume);
        const SystemLanguage language = m_configCache.language;
        // At most one animator is selected. A stored language other than these six leaves them all
        // unselected.
        MenuUtility::SetSelected(m_englishAnimator, language == SystemLanguage::English);
        MenuUtility::SetSelected(m_spanishAnimator, language == SystemLanguage::Spanish);
        MenuUtility::SetSelected(m_frenchAnimator, language == SystemLanguage::French);
        MenuUtility::SetSelected(m_germanAnimator, language == SystemLanguage::German);
        MenuUtility::SetSelected(m_russianAnimator, language == SystemLanguage::Russian);
        MenuUtility::SetSelected(m_portuguesAnimator, language == SystemLanguage::Portuguese);
        break;
    }
    case State::Controls:
        // The slider works in 0..1, so its value is mapped back to the sensitivity range before it
        // is cached.
        if (const ImageSliderController* sensibility = m_sensibilitySlider.get())
            m_configCache.SetNormalizeSensivility(sensibility->NormalaiceValue());
        MenuUtility::SetSelected(m_autshootOnAnimator, m_configCache.autoShot);
        MenuUtility::SetSelected(m_autshootOffAnimator, !m_configCache.autoShot);
        break;
    case State::System:
        // Exact matches, so a stored value with no button, such as a frame rate of 120, selects
        // nothing on its row and stays in the cache until a button replaces it.
        MenuUtility::SetSelected(m_lowQualityAnimator, m_configCache.quality == 2);
        MenuUtility::SetSelected(m_midleQualityAnimator, m_configCache.quality == 1);
        MenuUtility::SetSelected(m_higthQualityAnimator, m_configCache.quality == 0);
        MenuUtility::SetSelected(m_30fpsAnimator, m_configCache.frameRate == 30);
        MenuUtility::SetSelected(m_60fpsAnimator, m_configCache.frameRate == 60);
        MenuUtility::SetSelected(m_shadowOnAnimator, m_configCache.shadows);
        MenuUtility::SetSelected(m_shadowOffAnimator, !m_configCache.shadows);
        break;
    }
}

void ConfigMenu::OpenPage(State state)
{
    // The state has to change before the redraw, which takes the page to show and the slider to
    // read from it.
    m_state = state;
    UpdateMenu();
}

void ConfigMenu::OnOpenGlovalMenu()
{
    // Does the same as switching the tab on, and UpdateMenu brings the toggles into line without
    // raising their events.
    OpenPage(State::Global);
}

void ConfigMenu::OnOpenControlMenu()
{
    OpenPage(State::Controls);
}

void ConfigMenu::OnOpenSystemMenu()
{
    OpenPage(State::System);
}

void ConfigMenu::OnDisableAutoshot()
{
    m_configCache.autoShot = false;
    UpdateMenu();
}

void ConfigMenu::OnEnableAutoshot()
{
    m_configCache.autoShot = true;
    UpdateMenu();
}

void ConfigMenu::OnUpVolume()
{
    // The cache is not written here. From a volume of 0.5 the bar is set to 0.6, and UpdateMenu
    // then reads the slider and makes 0.6 the cached and heard volume. The sum is not limited at
    // this point: 0.95 passes 1.05 on.
    MenuUtility::SetFill(m_volumeBar, m_configCache.volume + BAR_STEP);
    UpdateMenu();
}

void ConfigMenu::OnDownVolume()
{
    MenuUtility::SetFill(m_volumeBar, m_configCache.volume - BAR_STEP);
    UpdateMenu();
}

void ConfigMenu::OnUpSensivility()
{
    // The step is a tenth of the range, not 0.1 of sensitivity: 0.1 * 5.9 = 0.59. From 3.0 the
    // fraction goes from about 0.49 to 0.59, which UpdateMenu turns into about 3.59.
    MenuUtility::SetFill(m_sensibilityBar, m_configCache.NormalizeSensivility() + BAR_STEP);
    UpdateMenu();
}

void ConfigMenu::OnDownSensivility()
{
    MenuUtility::SetFill(m_sensibilityBar, m_configCache.NormalizeSensivility() - BAR_STEP);
    UpdateMenu();
}

void ConfigMenu::OnQualityLow()
{
    // Larger numbers mean lower quality. The same numbers are compared in UpdateMenu and stored by
    // OnConfirm, so they must change together.
    m_configCache.quality = 2;
    UpdateMenu();
}

void ConfigMenu::OnQualityMidle()
{
    m_configCache.quality = 1;
    UpdateMenu();
}

void ConfigMenu::OnQualityHight()
{
    m_configCache.quality = 0;
    UpdateMenu();
}

void ConfigMenu::On30Fps()
{
    // Only the cached figure changes; GameData receives it in OnConfirm.
    m_configCache.frameRate = 30;
    UpdateMenu();
}

void ConfigMenu::On60Fps()
{
    m_configCache.frameRate = 60;
    UpdateMenu();
}

void ConfigMenu::OnEnableShadow()
{
    m_configCache.shadows = true;
    UpdateMenu();
}

void ConfigMenu::OnDisableSahdow()
{
    m_configCache.shadows = false;
    UpdateMenu();
}

void ConfigMenu::OnEnglish()
{
    m_configCache.language = SystemLanguage::English;
    UpdateMenu();
}

// The build offers English only: the other language buttons change nothing.
void ConfigMenu::OnSpanish() {}
void ConfigMenu::OnFrench() {}
void ConfigMenu::OnGerman() {}
void ConfigMenu::OnRuassian() {}
void ConfigMenu::OnPortugues() {}

void ConfigMenu::OnCancel()
{
    // UpdateMenu has been playing the cached volume, while GameData still holds the one from
    // before the edits. Reading it from there undoes the change, and the cache can be left as it
    // is because ToTheFront reloads it.
    SetHeardVolume(GameData::AudioVolume());
    LanguageManager::ChangeLanguage(GameData::Language());
    MenuManager::Pop();
}

void ConfigMenu::OnBackPress()
{
    OnCancel();
}

void ConfigMenu::OnConfirm()
{
    // The setters must all run before Save, so that the saved game includes the new settings.
    GameData::SetAutoShot(m_configCache.autoShot);
    GameData::SetMaxFrameRate(m_configCache.frameRate);
    GameData::SetTextureQuality(m_configCache.quality);
    GameData::SetSensibility(m_configCache.sensibility);
    GameData::SetEnableShadows(m_configCache.shadows);
    GameData::SetAudioVolume(m_configCache.volume);
    GameData::SetLanguage(m_configCache.language);
    // Without a services manager no save is requested here, but GameData has the new values and
    // the menu still closes.
    if (ServicesManager* services = ServicesManager::Instance()) services->Save();
    // Read back from GameData rather than from the cache, so what is heard matches what was
    // stored.
    SetHeardVolume(GameData::AudioVolume());
    MenuManager::Pop();
}

void ConfigMenu::OnViewPolicy()
{
    engine::Application::OpenURL(IntroMenu::PRIVACY_POLICY_URL);
}

void ConfigMenu::OnRevokePolicy()
{
    // Neither callback captures the menu, so they do not depend on it still existing. Acceptance
    // is cleared before the quit is requested; cancelling only pops the popup and changes no
    // setting.
    ShowPopup(
        m_revokePermissionText.get(), m_revokeButtonText.get(), m_cancelButtonText.get(),
        [] {
            GameData::SetAcceptPrivacyPolice(false);
            ApplicationQuit();
        },
        [] { MenuManager::Pop(); }, false);
}

void ConfigMenu::VisitFields(engine::FieldVisitor& visitor)
{
    // The tab images, the cache, the page state and the subscriptions are not visited, because
    // they are set up at run time by OnCreate, Open and ToTheFront.
    BaseMenu::VisitFields(visitor);
    engine::Field(visitor, "m_globalMenuObject", m_globalMenuObject);
    engine::Field(visitor, "m_controlsMenuObject", m_controlsMenuObject);
    engine::Field(visitor, "m_systemMenuObject", m_systemMenuObject);
    engine::Field(visitor, "m_globalToggle", m_globalToggle);
    engine::Field(visitor, "m_controlsToggle", m_controlsToggle);
    engine::Field(visitor, "m_configToggle", m_configToggle);
    engine::Field(visitor, "m_englishAnimator", m_englishAnimator);
    engine::Field(visitor, "m_spanishAnimator", m_spanishAnimator);
    engine::Field(visitor, "m_frenchAnimator", m_frenchAnimator);
    engine::Field(visitor, "m_germanAnimator", m_germanAnimator);
    engine::Field(visitor, "m_russianAnimator", m_russianAnimator);
    engine::Field(visitor, "m_portuguesAnimator", m_portuguesAnimator);
    engine::Field(visitor, "m_autshootOnAnimator", m_autshootOnAnimator);
    engine::Field(visitor, "m_autshootOffAnimator", m_autshootOffAnimator);
    engine::Field(visitor, "m_sensibilityBar", m_sensibilityBar);
    engine::Field(visitor, "m_sensibilitySlider", m_sensibilitySlider);
    engine::Field(visitor, "m_volumeBar", m_volumeBar);
    engine::Field(visitor, "m_volumeSlider", m_volumeSlider);
    engine::Field(visitor, "m_lowQualityAnimator", m_lowQualityAnimator);
    engine::Field(visitor, "m_midleQualityAnimator", m_midleQualityAnimator);
    engine::Field(visitor, "m_higthQualityAnimator", m_higthQualityAnimator);
    engine::Field(visitor, "m_30fpsAnimator", m_30fpsAnimator);
    engine::Field(visitor, "m_60fpsAnimator", m_60fpsAnimator);
    engine::Field(visitor, "m_shadowOnAnimator", m_shadowOnAnimator);
    engine::Field(visitor, "m_shadowOffAnimator", m_shadowOffAnimator);
    engine::Field(visitor, "m_revokePermissionText", m_revokePermissionText);
    engine::Field(visitor, "m_revokeButtonText", m_revokeButtonText);
    engine::Field(visitor, "m_cancelButtonText", m_cancelButtonText);
}

} // namespace Vexmoor
