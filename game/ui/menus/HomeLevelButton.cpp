/*
 * Shows story progress on the home map: which level buttons are visible, which have a completed
 * bar or a lit difficulty light, and where the map is scrolled. The controller collects its
 * buttons at creation; at each activation it switches them by unlock state and then scrolls to the
 * last unlocked level. Progress is read from the current GameData on activation only, so a change
 * made while an object stays active shows when it is next activated. A click on a button opens the
 * level selector for its level. The day label and the demo panel work independently of the
 * buttons.
 */
#include "game/ui/menus/HomeLevelButton.h"

#include <fmt/format.h>

#include <exception>

#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/Log.h"
#include "game/core/UIExtensions.h"
#include "game/data/GameData.h"
#include "game/level/GameManager.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelSettings.h"
#include "game/ui/menus/LevelSelectorMenu.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/widgets/AnimatedBar.h"

namespace Vexmoor {

namespace {
// The level is unlocked at the normal difficulty in the current game (false without one).
bool IsUnlocked(const LevelSettings& level)
{
    Data::GameData* game = Data::GameData::Instance();
    return game != nullptr && game->GetLevel(level.id).IsUnlock(Data::GameDifficulty::Normal);
}
// The object and every one above it up to `top` (excluded) are switched on themselves.
bool IsSwitchedOnBelow(const engine::Transform& object, const engine::Transform& top)
{
    // For a button inside a panel below the controller, the button and the panel are checked but
    // the controller is not. Each object's own switch is read, since the state of the whole
    // hierarchy would also depend on the controller and what lies above it.
    for (const engine::Transform* at = &object; at != nullptr && at != &top; at = at->parent())
        if (!at->gameObject()->activeSelf()) return false;
    return true;
}
} // namespace

void HomeLevelCompletedBar::Initialize(bool isComplete)
{
    AnimatedBar* bar = m_animatedBar.get();
    engine::Image* image = bar != nullptr ? bar->Image() : nullptr;
    if (image == nullptr) return;
    // The image is hidden rather than the object. An incomplete level leaves the bar's fill
    // untouched, which does not show while the image is disabled.
    image->SetEnabled(isComplete);
    if (isComplete) bar->Set(1.0f);
}

void HomeLevelCompletedBar::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_animatedBar", m_animatedBar);
}

void HomeLevelButton::SetLevel(LevelSettings* level)
{
    // Only stores the reference. The label is written in OnStart and the bar in OnActivate, so a
    // level set after those does not show until they run, and OnStart does not rewrite the label
    // at a later activation.
    m_level = level;
}

void HomeLevelButton::OnCreate()
{
    Script::OnCreate();
    // Has to be found before OnActivate uses it. A button without the component stays null here
    // and just shows no bar.
    m_completedBar = GetComponent<HomeLevelCompletedBar>();
}

void HomeLevelButton::OnStart()
{
    Script::OnStart();
    const LevelSettings* level = m_level.get();
    if (engine::Text* label = m_text.get(); label != nullptr && level != nullptr)
        label->SetText(std::to_string(level->storyData.number));
}

void HomeLevelButton::OnActivate()
{
    Script::OnActivate();
    const LevelSettings* level = m_level.get();
    HomeLevelCompletedBar* bar = m_completedBar.get();
    // IsCompleted is asked only when a current game exists; otherwise the bar stays as it was.
    if (bar == nullptr || level == nullptr || Data::GameData::Instance() == nullptr) return;
    bar->Initialize(level->IsCompleted());
}

void HomeLevelButton::OnPointerClick(engine::PointerEventData&)
{
    // Additive loading keeps the home map loaded beneath the selector.
    MenuManager::Push<LevelSelectorMenu, LevelSelectorSettings>(LevelSelectorSettings(m_level.get()),
                                                                engine::LoadSceneMode::Additive);
}

void HomeLevelButton::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_level", m_level);
    engine::Field(visitor, "m_text", m_text);
}

void HomeLevelButtonsController::OnCreate()
{
    Script::OnCreate();
    // The children of an object being activated are activated after its own hooks: the buttons are
    // those switched on themselves, with every object up to this one.
    m_buttons.clear();
    // The list has to be fixed before OnActivate first hides locked levels. Collected after that,
    // a hidden button would fail the test and could not come back once its level is unlocked.
    for (HomeLevelButton* button : GetComponentsInChildren<HomeLevelButton>(true))
        if (IsSwitchedOnBelow(*button->transform(), *transform())) m_buttons.emplace_back(button);
}

void HomeLevelButtonsController::OnActivate()
{
    Script::OnActivate();
    for (const engine::Ref<HomeLevelButton>& known : m_buttons) {
        HomeLevelButton* button = known.get();
        if (button == nullptr) continue;
        const LevelSettings* level = button->Level();
        // Works in both directions, so a level unlocked since the last activation reappears. A
        // button with no level is hidden.
        button->gameObject()->SetActive(level != nullptr && IsUnlocked(*level));
    }
    // Comes after the switching, so the map is scrolled with the final set of buttons visible.
    if (engine::ScrollRect* scroll = m_mapScroll.get()) SanpToUnlockLevel(*scroll);
}

void HomeLevelButtonsController::SanpToUnlockLevel(engine::ScrollRect& scroll)
{
    const LevelDatabase* levels = m_storyLevles.get();
    if (levels == nullptr || Data::GameData::Instance() == nullptr) return;
    const LevelSettings* last = levels->GetLastUnlockLevel();
    if (last == nullptr) return;
    for (const engine::Ref<HomeLevelButton>& known : m_buttons) {
        const HomeLevelButton* button = known.get();
        // Levels are compared by address, so the button must refer to the very object the database
        // returns. With no match the scroll position is left alone.
        if (button == nullptr || button->Level() != last) continue;
        if (const engine::RectTransform* rect = button->rectTransform())
            ScrollRectExtension::SnapTo(scroll, *rect);
        // Stops at the first match, even when that button has no rectangle to scroll to.
        return;
    }
}

void HomeLevelButtonsController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_mapScroll", m_mapScroll);
    engine::Field(visitor, "m_storyLevles", m_storyLevles);
}

void HomeDifficultyLigth::OnActivate()
{
    Script::OnActivate();
    const HomeLevelButton* button = m_levelButton.get();
    const LevelSettings* level = button != nullptr ? button->Level() : nullptr;
    Data::GameData* game = Data::GameData::Instance();
    engine::Image* light = m_image.get();
    if (level == nullptr || game == nullptr || light == nullptr) return;
    const Data::LevelData& record = game->GetLevel(level->id);
    // While Normal is locked the light keeps its present state and is not switched off. Once it is
    // unlocked, the light is on exactly when this light's own difficulty is completed.
    if (record.IsUnlock(Data::GameDifficulty::Normal)) light->SetEnabled(record.IsCompleted(m_difficulty));
}

void HomeDifficultyLigth::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_levelButton", m_levelButton);
    engine::Field(visitor, "m_difficulty", m_difficulty);
    engine::Field(visitor, "m_image", m_image);
}

void HomeDayDisplay::OnActivate()
{
    Script::OnActivate();
    const GameManager* director = GameManager::Instance();
    const LevelSettings* level = director != nullptr ? director->CurrentLevel() : nullptr;
    if (level == nullptr || !level->storyData.enabled) {
        // The object switches itself off, so this hook does not run again until something else
        // activates it.
        gameObject()->SetActive(false);
        return;
    }
    engine::Text* label = m_text.get();
    if (label == nullptr) return;
    try {
        // The pattern is data, so it can only be checked at run time. "Day {}" with day 3 gives
        // "Day 3"; a malformed pattern throws, and the handler logs it and shows the raw text
        // instead of letting the exception escape.
        label->SetText(fmt::format(fmt::runtime(m_patern), level->storyData.dayNumber));
    } catch (const std::exception& error) {
        Log::Error("HomeDayDisplay ", gameObject()->name(), ": the pattern \"", m_patern,
                   "\" (m_patern) is not a format of the day: ", error.what());
        label->SetText(m_patern);
    }
}

void HomeDayDisplay::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_text", m_text);
    engine::Field(visitor, "m_patern", m_patern);
}

void HomeDemo::OnCreate()
{
    Script::OnCreate();
    // The flag is static and is cleared right after use, so a panel created later, for example
    // when the scene loads again, starts hidden unless the flag is set again.
    gameObject()->SetActive(s_isShow);
    s_isShow = false;
}

void HomeDemo::OnClose()
{
    gameObject()->SetActive(false);
}

void HomeDemo::OnOpenLink()
{
    engine::Application::OpenURL(SOCIAL_PAGE_URL);
}

} // namespace Vexmoor
