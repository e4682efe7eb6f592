#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Routine.h"
#include "game/ui/menus/BaseMenu.h"
#include "game/ui/menus/IMenuData.h"

namespace Vexmoor {

class LevelDatabase;
class LevelSettings;

namespace UI::LevelSelector {
class LS_ChapterDisplayer;
class LS_IconDisplayer;
class LS_IntroController;
class LS_TitleDisplayer;
} // namespace UI::LevelSelector

// The level selector's open data: the level to show (none: the screen keeps what it shows).
struct LevelSelectorSettings : public IMenuData
{
    LevelSelectorSettings() = default;
    explicit LevelSelectorSettings(LevelSettings* level);

    engine::Ref<LevelSettings> selectedLevel;
};

// The mission briefing of a story level (scene "Level Selector"), opened over the home map: the level's
// chapter and mission, its title, the icon of its first scene and its intro talk. Next and previous
// cycle through the unlocked story levels (a level not among them counts as place -1), play starts the
// shown level through the level director (nothing without one), back closes the screen. Showing a
// level stops the intro of the level shown before. The selector offers no choice of difficulty.
class LevelSelectorMenu : public Menu<LevelSelectorSettings>
{
public:
    void Open(const LevelSelectorSettings& settings) override;
    // Time scale 1; with a level, shows it and starts its intro.
    void Initialize(LevelSettings* level);

    void OnBack();
    void OnNextLevel();
    void OnPrevLevel();
    void OnPlay();

    LevelSettings* currentLevel() const { return m_currentLevel.get(); }
    // The story levels next and previous cycle through.
    void SetLevels(LevelDatabase* levels);

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    void Step(int direction);

    engine::Ref<UI::LevelSelector::LS_ChapterDisplayer> m_chapter;
    engine::Ref<UI::LevelSelector::LS_IconDisplayer> m_icon;
    engine::Ref<UI::LevelSelector::LS_TitleDisplayer> m_title;
    engine::Ref<UI::LevelSelector::LS_IntroController> m_intro;
    engine::Ref<LevelDatabase> m_levels;
    engine::Ref<LevelSettings> m_currentLevel;
    engine::RoutineHandle m_introRoutine;
};

} // namespace Vexmoor
