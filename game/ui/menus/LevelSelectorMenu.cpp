/*
 * Puts one level on the briefing screen and turns the buttons into a change of level, a start or a
 * close. Opening and stepping both end in Initialize, which fills the displayers, restarts the
 * intro and records the level in m_currentLevel; Step and OnPlay work from that record.
 */
#include "game/ui/menus/LevelSelectorMenu.h"

#include <algorithm>
#include <vector>

#include "engine/runtime/Time.h"
#include "game/core/CollectionExtensions.h"
#include "game/level/GameManager.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelSettings.h"
#include "game/ui/menus/LS_Displayers.h"
#include "game/ui/menus/LS_IntroController.h"
#include "game/ui/menus/MenuManager.h"

namespace Vexmoor {

LevelSelectorSettings::LevelSelectorSettings(LevelSettings* level) : selectedLevel(level) {}

void LevelSelectorMenu::Open(const LevelSelectorSettings& settings)
{
    Initialize(settings.selectedLevel.get());
}

void LevelSelectorMenu::Initialize(LevelSettings* level)
{
    // Comes before the null check, so opening without a level still resets the time scale, while
    // the shown level and its running intro stay untouched.
    engine::Time::SetTimeScale(1.0f);
    if (level == nullptr) return;
    if (UI::LevelSelector::LS_ChapterDisplayer* chapter = m_chapter.get()) chapter->Initialize(*level);
    if (UI::LevelSelector::LS_IconDisplayer* icon = m_icon.get()) icon->Initilize(*level);
    if (UI::LevelSelector::LS_TitleDisplayer* title = m_title.get()) title->Initialize(*level);
    // The old routine has to stop first, or two intros would drive the same talk area. Clearing
    // the handle matters when no intro object is set, as it would otherwise still name the stopped
    // routine.
    if (m_introRoutine) StopRoutine(m_introRoutine);
    m_introRoutine = {};
    if (UI::LevelSelector::LS_IntroController* intro = m_intro.get())
        m_introRoutine = StartRoutine(intro->Initialize(level));
    m_currentLevel = level;
}

void LevelSelectorMenu::Step(int direction)
{
    const LevelDatabase* levels = m_levels.get();
    if (levels == nullptr) return;
    const std::vector<LevelSettings*> unlocked = levels->GetUnlockLevels();
    if (unlocked.empty()) return;
    const auto found = std::find(unlocked.begin(), unlocked.end(), m_currentLevel.get());
    const int position = found != unlocked.end() ? static_cast<int>(found - unlocked.begin()) : -1;
    // With three unlocked levels, next from place 2 passes 3 and previous from place 0 passes -1;
    // GetCircularIndex has to bring both back into 0 to 2. From an unlisted level, next passes 0,
    // the first place.
    const int index = CollectionsExtensions::GetCircularIndex(unlocked, position + direction);
    Initialize(unlocked[static_cast<std::size_t>(index)]);
}

void LevelSelectorMenu::SetLevels(LevelDatabase* levels)
{
    m_levels = levels;
}

void LevelSelectorMenu::OnNextLevel()
{
    Step(1);
}

void LevelSelectorMenu::OnPrevLevel()
{
    Step(-1);
}

void LevelSelectorMenu::OnPlay()
{
    LevelSettings* level = m_currentLevel.get();
    if (level == nullptr) return;
    if (GameManager* director = GameManager::Instance()) director->StartLevel(level);
}

void LevelSelectorMenu::OnBack()
{
    MenuManager::Pop();
}

void LevelSelectorMenu::VisitFields(engine::FieldVisitor& visitor)
{
    BaseMenu::VisitFields(visitor);
    engine::Field(visitor, "m_chapter", m_chapter);
    engine::Field(visitor, "m_icon", m_icon);
    engine::Field(visitor, "m_title", m_title);
    engine::Field(visitor, "m_intro", m_intro);
    engine::Field(visitor, "m_levels", m_levels);
}

} // namespace Vexmoor
