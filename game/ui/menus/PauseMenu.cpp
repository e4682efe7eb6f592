/*
 * Pausing works through two hooks: coming to the front stops time and loads the stored settings
 * into the bars, and being removed lets go of the weapon's trigger. UpdateMenu is the one path
 * back to the settings: slider events, the auto-shot buttons and the step buttons all end in it.
 * It copies what the sliders report into GameData and redraws the auto-shot pair from there. Home
 * and restart both end the running level before they hand over to the next screen or run.
 */
#include "game/ui/menus/PauseMenu.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Instantiate.h"
#include "game/core/GameAnalytics.h"
#include "game/data/GameData.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/level/TimeManager.h"
#include "game/player/CursorController.h"
#include "game/player/PlayerHandler.h"
#include "game/ui/menus/ConfigMenu.h"
#include "game/ui/menus/HomeMapMenu.h"
#include "game/ui/menus/ImageSliderController.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/menus/MenuUtility.h"
#include "game/weapons/Weapon.h"

namespace Vexmoor {

using Data::GameData;

PauseMenuData::PauseMenuData(LevelSettings* level) : currentLevel(level) {}

// The sliders are remembered in a second pair of references, so that OnDestroyed removes the
// handlers from the very objects they were added to, even if m_volumeSlider or m_sensibilitySlider
// has been pointed elsewhere since. A missing slider is skipped.
void PauseMenu::OnCreate()
{
    Menu<PauseMenuData>::OnCreate();
    m_subscribedVolume = m_volumeSlider;
    m_subscribedSensibility = m_sensibilitySlider;
    if (ImageSliderController* volume = m_subscribedVolume.get())
        volume->OnChangeValue.Add(this, &PauseMenu::UpdateMenu);
    if (ImageSliderController* sensibility = m_subscribedSensibility.get())
        sensibility->OnChangeValue.Add(this, &PauseMenu::UpdateMenu);
}

void PauseMenu::OnDestroyed()
{
    if (ImageSliderController* volume = m_subscribedVolume.get())
        volume->OnChangeValue.Remove(this, &PauseMenu::UpdateMenu);
    if (ImageSliderController* sensibility = m_subscribedSensibility.get())
        sensibility->OnChangeValue.Remove(this, &PauseMenu::UpdateMenu);
    Menu<PauseMenuData>::OnDestroyed();
}

void PauseMenu::Open(const PauseMenuData& data)
{
    m_currentLevel = data.currentLevel;
}

void PauseMenu::ToTheFront()
{
    BaseMenu::ToTheFront();
    engine::Time::SetTimeScale(0.0f);
    // The bars take the stored values before UpdateMenu runs, because UpdateMenu writes the
    // sliders' values over the settings. Called first, it would store whatever the sliders
    // reported before the menu was filled.
    MenuUtility::SetFill(m_volumeBar, GameData::AudioVolume());
    MenuUtility::SetFill(m_sensibilityBar, GameData::NormalizeSensivility());
    Player::CursorController::ApplyCursorState(Player::CursorState::Unlock);
    UpdateMenu();
}

// Runs for a change of either slider and always stores both values, so a slider must report a
// valid value even when the other one moved. When a slider is absent its setting is left as it
// was.
void PauseMenu::UpdateMenu()
{
    if (const ImageSliderController* volume = m_volumeSlider.get())
        GameData::SetAudioVolume(volume->NormalaiceValue());
    if (const ImageSliderController* sensibility = m_sensibilitySlider.get())
        GameData::SetNormalizeSensivility(sensibility->NormalaiceValue());
    // Auto-shot is read back from the settings, not passed in, so the setters must run before this
    // call. The two animators get opposite values, so one choice is marked at a time.
    const bool autoShot = GameData::AutoShot();
    MenuUtility::SetSelected(m_onAutoshotAnimator, autoShot);
    MenuUtility::SetSelected(m_offAutoshotAnimator, !autoShot);
}

// Lets go of a shot that was held when the menu opened, which the weapon could otherwise take as
// still pressed. Without a player or a current weapon there is nothing to release.
void PauseMenu::Remove()
{
    const Player::PlayerHandler* player = Player::PlayerHandler::Instance();
    if (Weapons::Weapon* weapon = player != nullptr ? player->CurrentWeapon() : nullptr)
        weapon->ReleaseShoot();
}

void PauseMenu::OnEnableAutoshot()
{
    GameData::SetAutoShot(true);
    UpdateMenu();
}

void PauseMenu::OnDisableAutoshot()
{
    GameData::SetAutoShot(false);
    UpdateMenu();
}

// The step is taken from the stored volume, not from the bar: a stored 0.5 asks for a fill of 0.6.
// The setting itself is written only by UpdateMenu, from the slider, so the fill has to be set
// first.
void PauseMenu::OnUpVolume()
{
    MenuUtility::SetFill(m_volumeBar, GameData::AudioVolume() + BAR_STEP);
    UpdateMenu();
}

void PauseMenu::OnDownVolume()
{
    MenuUtility::SetFill(m_volumeBar, GameData::AudioVolume() - BAR_STEP);
    UpdateMenu();
}

// Works on the normalized sensitivity, the same scale UpdateMenu stores, so BAR_STEP is a tenth of
// the bar here as it is for the volume.
void PauseMenu::OnUpSensivility()
{
    MenuUtility::SetFill(m_sensibilityBar, GameData::NormalizeSensivility() + BAR_STEP);
    UpdateMenu();
}

void PauseMenu::OnDownSensivility()
{
    MenuUtility::SetFill(m_sensibilityBar, GameData::NormalizeSensivility() - BAR_STEP);
    UpdateMenu();
}

void PauseMenu::OnConfig()
{
    MenuManager::Push<ConfigMenu>(engine::LoadSceneMode::Additive);
}

void PauseMenu::OnClose()
{
    MenuManager::Pop();
}

void PauseMenu::OnHome()
{
    if (LevelSettings* level = m_currentLevel.get()) level->UnCompleted();
    // The level stops here: its routine would otherwise run on behind the home map, and its time
    // limit could still end it.
    if (GameManager* director = GameManager::Instance()) director->KillGameManager();
    for (TimeManager* limit : engine::FindObjectsOfType<TimeManager>())
        limit->SetEnabled(false);
    MenuManager::Push<HomeMapMenu>(engine::LoadSceneMode::Single);
}

// Without a level nothing is reported or started. The old run is ended with UnCompleted before
// StartLevel begins the new one on the same object; in the other order the end would fall on the
// fresh run.
void PauseMenu::OnRestart()
{
    LevelSettings* level = m_currentLevel.get();
    if (level == nullptr) return;
    GameAnalytics::Report(RESTART_EVENT, {{GameAnalytics::VALUE_PARAMETER, level->name()}});
    level->UnCompleted();
    if (GameManager* director = GameManager::Instance()) director->StartLevel(level);
}

// Visits the references to the menu's widgets. The level and the two subscribed sliders are left
// out because Open and OnCreate set them at run time.
void PauseMenu::VisitFields(engine::FieldVisitor& visitor)
{
    BaseMenu::VisitFields(visitor);
    engine::Field(visitor, "m_volumeBar", m_volumeBar);
    engine::Field(visitor, "m_volumeSlider", m_volumeSlider);
    engine::Field(visitor, "m_sensibilityBar", m_sensibilityBar);
    engine::Field(visitor, "m_sensibilitySlider", m_sensibilitySlider);
    engine::Field(visitor, "m_onAutoshotAnimator", m_onAutoshotAnimator);
    engine::Field(visitor, "m_offAutoshotAnimator", m_offAutoshotAnimator);
}

} // namespace Vexmoor
