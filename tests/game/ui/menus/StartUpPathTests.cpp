#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MenusTestSupport.h"
#include "engine/runtime/Time.h"
#include "engine/services/AnalyticsService.h"
#include "game/data/GameData.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/player/PlayerHandler.h"
#include "game/services/ServicesManager.h"
#include "game/ui/hud/HudMenu.h"
#include "game/ui/menus/ConfigMenu.h"
#include "game/ui/menus/HomeMapMenu.h"
#include "game/ui/menus/IntroMenu.h"
#include "game/ui/menus/LevelSelectorMenu.h"
#include "game/ui/menus/LoadingMenu.h"
#include "game/ui/menus/PauseMenu.h"
#include "game/ui/menus/ProgressBar.h"

namespace {

using menutest::GameRun;
using Vexmoor::Data::GameData;

std::size_t Count(const std::vector<engine::AnalyticsEvent>& events, const std::string& name)
{
    return static_cast<std::size_t>(std::count_if(
        events.begin(), events.end(), [&](const engine::AnalyticsEvent& e) { return e.name == name; }));
}

class StartUpPath : public menutest::GameRunTest
{
};

// The game from its first start to a level and back, by taps and keys only; then a second start on the
// same data folder.
TEST_F(StartUpPath, FromTheBootScreenThroughALevelAndItsPauseBackHomeAndThenAgainAfterARestart)
{
    GameRun& game = Start();
    game.Boot();

    // First start: the privacy policy, and nothing else until it is accepted.
    game.Step(30);
    ASSERT_NE(GameRun::Find("Privacy Accept"), nullptr) << "the policy panel shows";
    EXPECT_FALSE(Vexmoor::ServicesManager::Instance()->isStartUpDone());
    EXPECT_EQ(Vexmoor::Player::PlayerHandler::Instance(), nullptr);
    EXPECT_EQ(GameRun::TextOf("Percent"), "00 %");
    game.Tap("Privacy Accept");
    EXPECT_TRUE(GameData::AcceptPrivacyPolice());
    EXPECT_EQ(GameRun::Find("Privacy Accept"), nullptr) << "the panel hides once accepted";

    // The services' start-up, the player and the home map, the bar never past 62 %.
    std::vector<std::string> shown;
    const bool home = game.Until([&] {
        const std::string percent = GameRun::TextOf("Percent");
        if (!percent.empty() && (shown.empty() || shown.back() != percent)) shown.push_back(percent);
        return GameRun::Top<Vexmoor::HomeMapMenu>() != nullptr;
    });
    ASSERT_TRUE(home);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "37 %"), shown.end())
        << "3 of 8 steps after the services";
    EXPECT_NE(std::find(shown.begin(), shown.end(), "50 %"), shown.end()) << "4 of 8 after the player";
    for (const std::string& percent : shown)
        EXPECT_LT(std::stoi(percent), 63) << percent;
    game.Step(2);
    EXPECT_EQ(Count(game.platform().analytics().events(), Vexmoor::IntroMenu::LOADING_EVENT), 1u);
    EXPECT_FALSE(engine::SceneManager::GetSceneByName("Boot").isLoaded())
        << "the home map replaced the boot scene";
    ASSERT_NE(Vexmoor::Player::PlayerHandler::Instance(), nullptr) << "the player outlives the boot scene";
    EXPECT_FALSE(Vexmoor::Player::PlayerHandler::Instance()->gameObject()->activeSelf());
    EXPECT_EQ(Vexmoor::Game::Status(), Vexmoor::GameStatus::Menu);

    // The level selector, opened on the level of the tapped button.
    game.Tap("Survival Level Button");
    ASSERT_TRUE(game.UntilTop<Vexmoor::LevelSelectorMenu>());
    auto* selector = GameRun::Top<Vexmoor::LevelSelectorMenu>();
    ASSERT_NE(selector->currentLevel(), nullptr);
    EXPECT_EQ(selector->currentLevel()->id, "survival-01");
    EXPECT_EQ(GameRun::TextOf("Title"), "\"Survival Yard\"");
    EXPECT_EQ(GameRun::TextOf("Chapter"), "Chapter 1-Mission 2");

    // Play: the level loads behind the loading screen, the player's game start opens the HUD.
    game.Tap("Play");
    EXPECT_NE(GameRun::Top<Vexmoor::LoadingMenu>(), nullptr);
    Vexmoor::GameManager& director = *Vexmoor::GameManager::Instance();
    ASSERT_TRUE(game.UntilTop<Vexmoor::UI::Hud::HudMenu>());
    ASSERT_TRUE(game.Until([] { return Vexmoor::Game::IsPlaying(); }));
    EXPECT_TRUE(director.IsLevelRunning());
    EXPECT_EQ(director.CurrentLevel()->id, "survival-01");
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Survival Yard");

    // The back key pauses; the pause menu's settings are stored as they change.
    game.Back();
    ASSERT_NE(GameRun::Top<Vexmoor::PauseMenu>(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    game.Tap("Pause Volume Down");
    EXPECT_FLOAT_EQ(GameData::AudioVolume(), 0.9f);

    // The full settings over the pause menu: 60 frames per second, shadows and auto-shot, confirmed.
    game.Tap("Pause Config");
    ASSERT_TRUE(game.UntilTop<Vexmoor::ConfigMenu>());
    game.Tap("System Tab");
    game.Tap("60 FPS");
    game.Tap("Shadows On");
    game.Tap("Controls Tab");
    game.Tap("Auto Shot On");
    game.Tap("Confirm");
    ASSERT_TRUE(game.UntilTop<Vexmoor::PauseMenu>());
    EXPECT_EQ(GameData::MaxFrameRate(), 60);
    EXPECT_TRUE(GameData::EnableShadows());
    EXPECT_TRUE(GameData::AutoShot());

    // Home: the level stops, the home map sets time running.
    game.Tap("Pause Home");
    EXPECT_FALSE(director.IsLevelRunning());
    ASSERT_TRUE(game.UntilTop<Vexmoor::HomeMapMenu>());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Vexmoor::MenuManager::Instance()->actives().size(), 1u);

    // A second start: no policy to accept, the settings as they were kept.
    GameRun& again = Start();
    again.Boot();
    bool asked = false;
    ASSERT_TRUE(again.Until([&] {
        asked = asked || GameRun::Find("Privacy Accept") != nullptr;
        return GameRun::Top<Vexmoor::HomeMapMenu>() != nullptr;
    }));
    EXPECT_FALSE(asked) << "the acceptance is kept";
    EXPECT_FLOAT_EQ(GameData::AudioVolume(), 0.9f);
    EXPECT_EQ(GameData::MaxFrameRate(), 60);
    EXPECT_TRUE(GameData::EnableShadows());
    EXPECT_TRUE(GameData::AutoShot());
}

} // namespace
