/*
 * Plays the home map inside a whole game run: it taps named objects, presses the back key and
 * pushes or pops menus, then checks the screen, the game's data, the audio and the sign-in. Each
 * test starts with the home map open. Menus take frames to open and close, so the tests wait with
 * UntilTop or Until before they read the new screen. Changes made to the levels' data are looked
 * at after Reopen, which builds the map again.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "MenusTestSupport.h"
#include "engine/audio/AudioRuntime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Application.h"
#include "engine/services/GamesService.h"
#include "engine/services/GamesServiceCore.h"
#include "engine/ui/Image.h"
#include "game/core/MusicManager.h"
#include "game/data/GameData.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/level/SceneSettings.h"
#include "game/services/ServicesManager.h"
#include "game/ui/menus/HomeLevelButton.h"
#include "game/ui/menus/HomeMapMenu.h"
#include "game/ui/menus/LevelSelectorMenu.h"
#include "game/ui/menus/PopupMenu.h"
#include "game/ui/results/RankingMenu.h"

namespace {

using engine::LoadSceneMode;
using menutest::GameRun;
using Vexmoor::HomeMapMenu;
using Vexmoor::MenuManager;
using Vexmoor::Data::GameData;
using Vexmoor::Data::GameDifficulty;

class HomeMap : public menutest::GameRunTest
{
protected:
    void SetUp() override
    {
        GameRunTest::SetUp();
        StartAtHomeMap();
    }
    // Opens the home map again (single), as a return home does.
    void Reopen()
    {
        // Single replaces the whole stack instead of adding to it, so the map that comes up is a
        // new one that reads the levels' present state.
        ASSERT_NE(MenuManager::Push<HomeMapMenu>(LoadSceneMode::Single), nullptr);
        ASSERT_TRUE(run->UntilTop<HomeMapMenu>());
        run->Step(2);
    }
    // A count rather than a yes or no: a theme started over one that still plays gives 2, which
    // the tests tell apart from the expected 1.
    static std::size_t ThemesPlaying()
    {
        return engine::Audio::system().AudibleInstanceCount(Vexmoor::MusicManager::MAIN_THEME);
    }
    static engine::Image* ImageOf(const char* name)
    {
        engine::GameObject* object = GameRun::Find(name);
        return object != nullptr ? object->GetComponent<engine::Image>() : nullptr;
    }
    // The service of the running game's own platform, so a delay or failure set here meets the
    // sign-in that a tap starts.
    engine::GamesService& games() { return run->platform().games(); }
};

TEST_F(HomeMap, OnlyUnlockedLevelsHaveButtonsAndTheMapScrollsToTheLastOne)
{
    // An empty list of difficulties is what makes a level locked. With this one locked, the story
    // level is the last unlocked one and the map has to scroll to it.
    GameData::Instance()->GetLevel("survival-01").difficulty.clear();
    Reopen();
    EXPECT_NE(GameRun::Find("Story Level Button"), nullptr);
    EXPECT_EQ(GameRun::Find("Survival Level Button"), nullptr) << "a locked level has no button";
    engine::GameObject* story = GameRun::Find("Story Level Button");
    EXPECT_TRUE(GameRun::Reachable(*story)) << "the map shows the last unlocked level";
    EXPECT_EQ(GameRun::TextOf("Number"), "1") << "the button shows the story number";

    // Now the survival level is the last unlocked one, so the same check of being reachable has to
    // hold for the other button.
    GameData::Instance()->GetLevel("survival-01").Unlock(std::array{GameDifficulty::Normal});
    Reopen();
    engine::GameObject* survival = GameRun::Find("Survival Level Button");
    ASSERT_NE(survival, nullptr);
    EXPECT_TRUE(GameRun::Reachable(*survival));
}

TEST_F(HomeMap, ACompletedLevelShowsAFullBarAndTheLightsOfTheDifficultiesCompleted)
{
    // One difficulty of the three is completed. The bar is full all the same, not a third full;
    // only the lights tell the difficulties apart.
    GameData::Instance()->GetLevel("survival-01").Complete(GameDifficulty::Normal, 100, {});
    Reopen();
    run->Step(30); // the bar fills by its animation
    engine::GameObject* survival = GameRun::Find("Survival Level Button");
    ASSERT_NE(survival, nullptr);
    // Searched from this button's own transform, because both level buttons have children of these
    // names and a search by name alone could find the other's.
    const auto* fill = survival->transform()
                           ->Find("Completed Bar/Completed Fill")
                           ->gameObject()
                           ->GetComponent<engine::Image>();
    EXPECT_TRUE(fill->enabled());
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
    const auto light = [&](const char* name) {
        return survival->transform()->Find(name)->gameObject()->GetComponent<engine::Image>()->enabled();
    };
    EXPECT_TRUE(light("Normal Light"));
    EXPECT_FALSE(light("Hard Light"));
    EXPECT_FALSE(light("Extreme Light"));
    engine::GameObject* story = GameRun::Find("Story Level Button");
    // The fill image is switched off here, not just set to an amount of 0.
    EXPECT_FALSE(story->transform()
                     ->Find("Completed Bar/Completed Fill")
                     ->gameObject()
                     ->GetComponent<engine::Image>()
                     ->enabled())
        << "a level not completed shows no bar";
}

TEST_F(HomeMap, MutingStopsTheThemeAtOnceAndItStaysSilentAtTheNextFront)
{
    run->Step(2);
    ASSERT_EQ(ThemesPlaying(), 1u);
    run->Tap("Music");
    EXPECT_TRUE(GameData::MuteMusic());
    EXPECT_EQ(ThemesPlaying(), 0u);
    // Covering the map and coming back brings it to the front again, a moment at which a menu may
    // start its theme. The mute has to hold through that.
    MenuManager::Push<Vexmoor::RankingMenu>(LoadSceneMode::Additive);
    ASSERT_TRUE(run->UntilTop<Vexmoor::RankingMenu>());
    MenuManager::Pop();
    ASSERT_TRUE(run->UntilTop<HomeMapMenu>());
    run->Step(2);
    EXPECT_EQ(ThemesPlaying(), 0u);
    run->Tap("Music");
    run->Step(2);
    EXPECT_EQ(ThemesPlaying(), 1u);
}

TEST_F(HomeMap, SignedOutTheLeaderboardsAskToSignInAndOpenOnlyOnceTheSignInSucceeded)
{
    games().SetSignedIn(false);
    // Holds the answer back, so that the test can look at the screen between the request and its
    // result: ten frames after the tap the question must still be on top.
    games().SetDelay(engine::GamesServiceOperation::SignIn, 30);
    run->Tap("Rankings");
    ASSERT_TRUE(run->UntilTop<Vexmoor::PopupMenu>()) << "the sign-in question";
    run->Tap("Red Button");
    run->Step(10);
    EXPECT_NE(GameRun::Top<Vexmoor::PopupMenu>(), nullptr) << "nothing opens before the sign-in answered";
    ASSERT_TRUE(run->UntilTop<Vexmoor::RankingMenu>(200));
    EXPECT_TRUE(Vexmoor::ServicesManager::Instance()->IsAuthenticated());
    // The three are the home map, the question and the rankings, so the question was not closed by
    // the successful sign-in.
    ASSERT_EQ(GameRun::Menus().actives().size(), 3u) << "the rankings open over the question";
    MenuManager::Pop();
    ASSERT_TRUE(run->UntilTop<Vexmoor::PopupMenu>()) << "closing the rankings shows the question again";

    // Signed in, they open at once.
    run->Tap("Blue Button");
    ASSERT_TRUE(run->UntilTop<HomeMapMenu>());
    run->Tap("Rankings");
    EXPECT_TRUE(run->UntilTop<Vexmoor::RankingMenu>());
}

TEST_F(HomeMap, ASignInThatFailsSaysSoAndTheQuestionStays)
{
    games().SetSignedIn(false);
    games().SetFailures(engine::GamesServiceOperation::SignIn, 1);
    run->Tap("Achievements");
    ASSERT_TRUE(run->UntilTop<Vexmoor::PopupMenu>());
    run->Tap("Red Button");
    // The failure message is a popup over the question, which is a popup too. UntilTop would be
    // satisfied by the question at once, so the wait counts three menus and requires that none is
    // still loading.
    ASSERT_TRUE(run->Until(
        [] { return GameRun::Menus().actives().size() == 3u && !GameRun::Menus().IsLoading(); }, 200));
    ASSERT_NE(GameRun::Top<Vexmoor::PopupMenu>(), nullptr);
    EXPECT_EQ(GameRun::Top<Vexmoor::PopupMenu>()->data().text, "The sign-in failed. Try again later.");
    run->Tap("Ok Button");
    // Two menus are left, the map and one popup; the text below shows that this popup is the
    // question and not the failure message.
    ASSERT_TRUE(run->Until([] { return GameRun::Menus().actives().size() == 2u; }, 60));
    ASSERT_NE(GameRun::Top<Vexmoor::PopupMenu>(), nullptr);
    EXPECT_EQ(GameRun::Top<Vexmoor::PopupMenu>()->data().text, "Sign in to the games service to see it?");
    EXPECT_FALSE(Vexmoor::ServicesManager::Instance()->IsAuthenticated());
}

TEST_F(HomeMap, TheBackKeyAsksToQuitAndTheRedButtonQuits)
{
    run->Back();
    ASSERT_TRUE(run->UntilTop<Vexmoor::PopupMenu>());
    EXPECT_EQ(GameRun::TextOf("Info"), "Do you want to leave the game?");
    run->Tap("Blue Button");
    ASSERT_TRUE(run->UntilTop<HomeMapMenu>());
    // The refusal is tried before the consent: once a quit was requested, the flag could no longer
    // show that the blue button leaves it alone.
    EXPECT_FALSE(engine::Application::quitRequested());
    run->Back();
    ASSERT_TRUE(run->UntilTop<Vexmoor::PopupMenu>());
    run->Tap("Red Button");
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(HomeMap, TheDayShowsTheDirectorsStoryLevelAndTheNoticeShowsOncePerRun)
{
    EXPECT_EQ(GameRun::Find("Day"), nullptr) << "no current level";
    EXPECT_NE(GameRun::Find("Demo Notice"), nullptr);
    // The level is only selected, not started; that is enough for the map to show its day.
    Vexmoor::GameManager::Instance()->SelectLevel(
        engine::AssetDatabase::Current().Load<Vexmoor::LevelSettings>("settings/levels/Survival.asset.json"));
    Reopen();
    EXPECT_EQ(GameRun::TextOf("Day"), "Day 2");
    // Reopen made a new map, so the fact that the notice was shown has to outlive the menu that
    // showed it.
    EXPECT_EQ(GameRun::Find("Demo Notice"), nullptr) << "once per run";
}

TEST_F(HomeMap, TheStoryLevelsButtonOpensTheSelectorWithNothingShown)
{
    run->Tap("Story Levels");
    ASSERT_TRUE(run->UntilTop<Vexmoor::LevelSelectorMenu>());
    EXPECT_EQ(GameRun::Top<Vexmoor::LevelSelectorMenu>()->currentLevel(), nullptr);
    EXPECT_EQ(GameRun::TextOf("Title"), "");
}

// A level that ends before its HUD opened comes back to the home map, which shows why.
TEST_F(HomeMap, ALevelThatFailsBeforeItsHudOpenedReturnsHereShowingTheReason)
{
    struct Case
    {
        const char* name;
        const char* scenePath; // null: the level has no scene
        const char* reasonPart;
    };
    const Case cases[] = {
        {"a scene that does not load", "scenes/levels/Missing Yard.scene.json",
         "scenes/levels/Missing Yard.scene.json"},
        {"no scene at all", nullptr, "the level has no scene"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Both objects must last until the end of this turn of the loop: the level keeps a plain
        // pointer to the scene and the director is handed a plain pointer to the level. The scene
        // is declared first and therefore destroyed last.
        auto scene = std::make_unique<Vexmoor::SceneSettings>();
        auto level = std::make_unique<Vexmoor::LevelSettings>();
        level->id = "broken-01";
        // Without a path the level's list of scenes stays empty, which is the second case.
        if (test.scenePath != nullptr) {
            scene->SetSceneReference(test.scenePath);
            level->scenes.push_back(Vexmoor::LevelSettingScene{scene.get(), nullptr});
        }
        Vexmoor::GameManager& director = *Vexmoor::GameManager::Instance();
        director.StartLevel(level.get());
        // The two menus are the home map and the popup with the reason. The limit of 300 frames
        // turns a load that never ends into a failed test instead of a hang.
        ASSERT_TRUE(run->Until(
            [] {
                return GameRun::Top<Vexmoor::PopupMenu>() != nullptr &&
                       GameRun::Menus().actives().size() == 2u;
            },
            300))
            << "nothing waits for ever";
        EXPECT_FALSE(director.IsLevelRunning());
        EXPECT_NE(director.LevelError().find(test.reasonPart), std::string::npos) << director.LevelError();
        // The front of the list is the bottom of the stack, so this checks what lies under the
        // popup.
        EXPECT_NE(dynamic_cast<HomeMapMenu*>(GameRun::Menus().actives().front().menu.get()), nullptr);
        EXPECT_NE(GameRun::TextOf("Info").find(test.reasonPart), std::string::npos)
            << GameRun::TextOf("Info");
        // The popup has to be closed before the next case: left open, it would satisfy that case's
        // wait at once, before its level had failed.
        run->Tap("Ok Button");
        ASSERT_TRUE(run->UntilTop<HomeMapMenu>());
    }
}

} // namespace
