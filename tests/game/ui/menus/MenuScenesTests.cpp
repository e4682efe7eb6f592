/*
 * Runs every menu of the game through two checks, driven by one table. A row holds the scene name,
 * a closure that pushes the menu, a closure that tells whether it is on top, and the expected
 * effect of the back key. Both tests walk the table within a single run of the game, so each turn
 * has to end with one home map alone in the stack, or the next row starts from a wrong state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "MenusTestSupport.h"
#include "engine/content/ProjectSettings.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/hud/HudMenu.h"
#include "game/ui/menus/ConfigMenu.h"
#include "game/ui/menus/HomeMapMenu.h"
#include "game/ui/menus/LevelSelectorMenu.h"
#include "game/ui/menus/LoadingMenu.h"
#include "game/ui/menus/PauseMenu.h"
#include "game/ui/menus/PopupMenu.h"
#include "game/ui/menus/ServicesMenu.h"
#include "game/ui/results/AchievementsMenu.h"
#include "game/ui/results/RankingMenu.h"
#include "game/ui/results/ScoreMenu.h"
#include "game/ui/results/StatsMenu.h"
#include "game/ui/store/BulletsMenu.h"
#include "game/ui/store/StoreMenu.h"

namespace {

using engine::LoadSceneMode;
using menutest::GameRun;
using Vexmoor::MenuManager;

// What the back key does on a menu pushed over the home map.
enum class Back
{
    Pops,       // the menu closes, the home map is in front again
    AsksToQuit, // the quit question opens over it
    GoesHome,   // the home map opens alone
    Nothing,    // it stays in front
    OpensPause, // the pause menu opens over it
};

// The closures hide the menu's type, so menus of different classes fit in one list and one loop.
struct MenuCase
{
    // Must equal the name in the project's scene list and the name of the loaded scene; it also
    // labels failures and picks out the home map's row.
    const char* scene;
    // Pushes the menu over the home map (additive); answers the push.
    std::function<std::shared_ptr<engine::AsyncOperation>()> push;
    // The menu is the top one.
    std::function<bool()> isTop;
    Back back;
};

// For menus pushed without data. The closures capture nothing and look at the stack when they are
// called, so a row stays good for any number of pushes.
template <class T> MenuCase Case(const char* scene, Back back)
{
    return MenuCase{scene, [] { return MenuManager::Push<T>(LoadSceneMode::Additive); },
                    [] { return GameRun::Top<T>() != nullptr; }, back};
}
// For menus that take data: each push makes a fresh default K, so the menu must be able to open on
// default values.
template <class T, class K> MenuCase CaseWith(const char* scene, Back back)
{
    return MenuCase{scene, [] { return MenuManager::Push<T, K>(K(), LoadSceneMode::Additive); },
                    [] { return GameRun::Top<T>() != nullptr; }, back};
}

std::vector<MenuCase> Cases()
{
    return {
        Case<Vexmoor::HomeMapMenu>("Home Map", Back::AsksToQuit),
        CaseWith<Vexmoor::LevelSelectorMenu, Vexmoor::LevelSelectorSettings>("Level Selector", Back::Pops),
        Case<Vexmoor::ConfigMenu>("Config", Back::Pops),
        CaseWith<Vexmoor::StoreMenu, Vexmoor::StoreMenuData>("Store", Back::GoesHome),
        CaseWith<Vexmoor::LoadingMenu, Vexmoor::LoadingMenuData>("Loading", Back::Nothing),
        CaseWith<Vexmoor::UI::Hud::HudMenu, Vexmoor::UI::Hud::HudMenuData>("Hud", Back::OpensPause),
        CaseWith<Vexmoor::PopupMenu, Vexmoor::PopupMenuData>("Popup", Back::Pops),
        Case<Vexmoor::RankingMenu>("Ranking", Back::Pops),
        Case<Vexmoor::AchievementsMenu>("Achievements", Back::Pops),
        Case<Vexmoor::StatsMenu>("Stats", Back::Pops),
        Case<Vexmoor::ServicesMenu>("Services", Back::Pops),
        CaseWith<Vexmoor::ScoreMenu, Vexmoor::ScoreMenuData>("Score", Back::Pops),
        CaseWith<Vexmoor::BulletsMenu, Vexmoor::BulletsMenuData>("Bullets Window", Back::Pops),
    };
}

class MenuScenes : public menutest::GameRunTest
{
};

TEST_F(MenuScenes, EveryRegisteredSceneIsListedAndOpensItsMenuWithACanvasThatTakesInputOnTop)
{
    // The game is started once, before the loop; the rows share it.
    GameRun& game = StartAtHomeMap();
    const engine::ProjectSettings& project = engine::ProjectSettings::Current();
    for (const MenuCase& menu : Cases()) {
        SCOPED_TRACE(menu.scene);
        EXPECT_GE(project.SceneIndex(menu.scene), 0) << "in the project's scene list";
        ASSERT_NE(menu.push(), nullptr);
        // Both conditions are needed. On the home map's row the old home map already satisfies
        // isTop(), so only IsLoading() makes the wait last until the second one is open.
        ASSERT_TRUE(game.Until([&] { return menu.isTop() && !GameRun::Menus().IsLoading(); }, 120));
        EXPECT_FALSE(game.LoggedError("has no active")) << "the scene holds its menu";
        // The stack holds its menus by interface; the canvas, group and raycaster are reached
        // through BaseMenu.
        auto* top = dynamic_cast<Vexmoor::BaseMenu*>(GameRun::Menus().Top());
        ASSERT_NE(top, nullptr);
        ASSERT_NE(top->Canvas(), nullptr);
        ASSERT_NE(top->CanvasGroup(), nullptr);
        ASSERT_NE(top->GraphicRaycaster(), nullptr);
        EXPECT_TRUE(top->CanvasGroup()->interactable());
        // The menu object has to live in the scene it is registered for, not merely be open.
        EXPECT_EQ(top->gameObject()->scene().name(), menu.scene);
        if (std::string(menu.scene) == "Home Map") {
            // A second home map over the first: back to one by a single push.
            ASSERT_NE(MenuManager::Push<Vexmoor::HomeMapMenu>(LoadSceneMode::Single), nullptr);
        } else {
            MenuManager::Pop();
        }
        ASSERT_TRUE(game.UntilTop<Vexmoor::HomeMapMenu>());
        // Fatal, because the rows that follow count on exactly one open menu.
        ASSERT_EQ(GameRun::Menus().actives().size(), 1u);
    }
}

TEST_F(MenuScenes, TheBackKeyOnEachMenuDoesWhatThatMenuDoes)
{
    GameRun& game = StartAtHomeMap();
    for (const MenuCase& menu : Cases()) {
        SCOPED_TRACE(menu.scene);
        // The home map is already in front, so the key is pressed on it directly.
        if (std::string(menu.scene) == "Home Map") {
            game.Back();
        } else {
            ASSERT_NE(menu.push(), nullptr);
            ASSERT_TRUE(game.Until([&] { return menu.isTop() && !GameRun::Menus().IsLoading(); }, 120));
            game.Back();
        }
        // The key may have started a load, such as the quit question or a new home map. The result
        // is not checked here; the switch below judges the outcome.
        game.Until([] { return !GameRun::Menus().IsLoading(); }, 120);
        game.Step(3);
        // Counted before the switch, since some of its branches pop a menu themselves.
        const std::size_t open = GameRun::Menus().actives().size();
        switch (menu.back) {
        case Back::Pops:
            EXPECT_NE(GameRun::Top<Vexmoor::HomeMapMenu>(), nullptr);
            EXPECT_EQ(open, 1u);
            break;
        case Back::AsksToQuit:
            EXPECT_NE(GameRun::Top<Vexmoor::PopupMenu>(), nullptr);
            // Closes the question without answering it, which brings the home map back for the
            // next row.
            MenuManager::Pop();
            break;
        case Back::GoesHome:
            EXPECT_NE(GameRun::Top<Vexmoor::HomeMapMenu>(), nullptr);
            // The count shows that the home map replaced the stack: home, store and an added
            // second home would make 3, a single push leaves 1.
            EXPECT_EQ(open, 1u);
            break;
        case Back::Nothing:
            EXPECT_TRUE(menu.isTop());
            // The key left the menu open, so the test closes it.
            MenuManager::Pop();
            break;
        case Back::OpensPause:
            EXPECT_NE(GameRun::Top<Vexmoor::PauseMenu>(), nullptr);
            // No wait follows this key: the pause menu closes within the call, and the pushed menu
            // is checked to be on top straight after.
            game.Back();
            EXPECT_TRUE(menu.isTop()) << "the pause menu's back key closes it";
            MenuManager::Pop();
            break;
        }
        // Every branch ends here, with the home map in front again.
        ASSERT_TRUE(game.UntilTop<Vexmoor::HomeMapMenu>());
        game.Step(3);
        ASSERT_EQ(GameRun::Menus().actives().size(), 1u);
    }
}

} // namespace
