/*
 * Tests the pause menu inside a running level. SetUp starts the game at the home map, starts the
 * survival level through the game manager and waits until the HUD is in front and play has begun.
 * The tests open the pause menu from there, tap its buttons by name and check the stack, the
 * stored settings, the analytics events and the state of the level. Checks placed directly after a
 * tap demand an immediate effect; those after a wait follow a screen change.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "MenusTestSupport.h"
#include "engine/audio/AudioRuntime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Time.h"
#include "engine/services/AnalyticsService.h"
#include "game/data/GameData.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/level/TimeManager.h"
#include "game/player/PlayerHandler.h"
#include "game/ui/hud/HudMenu.h"
#include "game/ui/menus/HomeMapMenu.h"
#include "game/ui/menus/LoadingMenu.h"
#include "game/ui/menus/PauseMenu.h"
#include "game/weapons/Weapon.h"

namespace {

using menutest::GameRun;
using Vexmoor::PauseMenu;
using Vexmoor::Data::GameData;
using Vexmoor::UI::Hud::HudMenu;

// A gun that only keeps whether its trigger is held.
class HeldTrigger final : public Vexmoor::Weapons::Weapon
{
public:
    void Shoot() override { held = true; }
    void ReleaseShoot() override { held = false; }
    bool held = false;
};

// The sample survival level, started as the level selector starts it, with the HUD in front.
class Pause : public menutest::GameRunTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, since starting the game relies on it.
        GameRunTest::SetUp();
        StartAtHomeMap();
        level = engine::AssetDatabase::Current().Load<Vexmoor::LevelSettings>(
            "settings/levels/Survival.asset.json");
        director = Vexmoor::GameManager::Instance();
        director->StartLevel(level);
        // The HUD can be in front before play begins, so both are waited for. A fatal failure here
        // keeps the test body from running.
        ASSERT_TRUE(run->UntilTop<HudMenu>());
        ASSERT_TRUE(run->Until([] { return Vexmoor::Game::IsPlaying(); }));
        // Good only while this HUD stays loaded; restart and home replace it, so tests must not
        // use it after those.
        hud = GameRun::Top<HudMenu>();
    }
    // Uses the back key, as a player would. The pause menu is part of a loaded scene, so it is in
    // front without a wait.
    void OpenPause()
    {
        run->Back();
        ASSERT_NE(GameRun::Top<PauseMenu>(), nullptr);
    }
    // Counts every event of that name since the game started, so tests compare the numbers before
    // and after an action.
    std::size_t EventCount(const std::string& name)
    {
        std::size_t count = 0;
        for (const engine::AnalyticsEvent& event : run->platform().analytics().events())
            if (event.name == name) ++count;
        return count;
    }

    Vexmoor::LevelSettings* level = nullptr;
    Vexmoor::GameManager* director = nullptr;
    HudMenu* hud = nullptr;
};

TEST_F(Pause, TwoOpeningsInOneFrameOpenItOnceAndItStopsTimeUntilHome)
{
    const std::size_t open = GameRun::Menus().actives().size();
    // No frame passes between the two calls, so the second cannot rely on the first having been
    // processed by an update.
    hud->OpenPause();
    hud->OpenPause();
    EXPECT_EQ(GameRun::Menus().actives().size(), open + 1) << "the second in-scene push finds it active";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    auto* pause = GameRun::Top<PauseMenu>();
    ASSERT_NE(pause, nullptr);
    // Compares pointers: the menu must refer to the very asset the level was started with.
    EXPECT_EQ(pause->currentLevel(), level);
}

TEST_F(Pause, AHeldTriggerIsReleasedWhenThePauseMenuCloses)
{
    Vexmoor::Player::PlayerHandler& player = *Vexmoor::Player::PlayerHandler::Instance();
    // The gun needs no scene or asset; giving it to the player is enough for the pause menu to
    // affect it.
    auto* gun = engine::GameObject::Create("Held Gun")->AddComponent<HeldTrigger>();
    player.ChangeWeapon(*gun, false, false);
    ASSERT_EQ(player.CurrentWeapon(), gun);
    // The trigger is held before the pause opens, and nothing in the test lets go of it.
    gun->Shoot();
    OpenPause();
    run->Tap("Pause Close");
    // The same HUD object is back, so closing did not reload it.
    EXPECT_EQ(GameRun::Top<HudMenu>(), hud);
    EXPECT_FALSE(gun->held) << "the weapon does not go on firing";
}

TEST_F(Pause, ItsVolumeIsStoredAtOnceButNotHeardUntilTheSettingsApplyIt)
{
    OpenPause();
    run->Tap("Pause Volume Down");
    run->Tap("Pause Volume Down");
    EXPECT_FLOAT_EQ(GameData::AudioVolume(), 0.8f);
    // Two taps bring the stored volume to 0.8 while the audio bus still stands at 1.0.
    EXPECT_FLOAT_EQ(engine::Audio::system().GetBus("Bus:/Volume").volume(), 1.0f);
    run->Tap("Pause Auto Shot On");
    EXPECT_TRUE(GameData::AutoShot());
    run->Tap("Pause Sensitivity Up");
    EXPECT_NEAR(GameData::Sensibility(), 3.59f, 1e-4f);
}

TEST_F(Pause, RestartStartsTheLevelAgainBehindTheLoadingScreenAndReportsIt)
{
    OpenPause();
    // Both counts are taken before the tap, since starting the level may already have logged
    // events.
    const std::size_t restarts = EventCount(PauseMenu::RESTART_EVENT);
    const std::size_t ends = EventCount("level_end");
    run->Tap("Pause Restart");
    EXPECT_EQ(EventCount(PauseMenu::RESTART_EVENT), restarts + 1);
    // The running level is ended before it starts anew, so a restart reports one end as well.
    EXPECT_EQ(EventCount("level_end"), ends + 1);
    for (const engine::AnalyticsEvent& event : run->platform().analytics().events())
        if (event.name == PauseMenu::RESTART_EVENT) {
            // Fatal, because the next lines read the first parameter.
            ASSERT_EQ(event.parameters.size(), 1u);
            EXPECT_EQ(event.parameters[0].name, "value");
            EXPECT_EQ(std::get<std::string>(event.parameters[0].value), "Survival");
        }
    // The loading screen is caught on its way; waiting for the HUD alone would not show that it
    // came up.
    ASSERT_TRUE(run->UntilTop<Vexmoor::LoadingMenu>());
    EXPECT_EQ(GameRun::Menus().actives().size(), 1u) << "the loading screen replaced every screen";
    ASSERT_TRUE(run->UntilTop<HudMenu>());
    EXPECT_TRUE(director->IsLevelRunning());
    EXPECT_EQ(director->CurrentLevel(), level);
}

TEST_F(Pause, HomeStopsTheLevelAndItsTimeLimitBeforeTheHomeMapOpens)
{
    OpenPause();
    ASSERT_TRUE(director->IsLevelRunning());
    run->Tap("Pause Home");
    // Checked without stepping a frame, so the tap itself must have stopped the level.
    EXPECT_FALSE(director->IsLevelRunning()) << "stopped at once, not left running behind the home map";
    // The search includes inactive objects, so a time limit on a hidden object is checked too.
    for (Vexmoor::TimeManager* limit : engine::FindObjectsOfType<Vexmoor::TimeManager>(true))
        EXPECT_FALSE(limit->enabled());
    ASSERT_TRUE(run->UntilTop<Vexmoor::HomeMapMenu>());
    // The pause had set the scale to 0; the home map must run at normal speed again.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Gives anything delayed time to act, so a level that starts again later would be noticed.
    run->Step(120);
    EXPECT_FALSE(director->IsLevelRunning());
    EXPECT_EQ(GameRun::Menus().actives().size(), 1u);
}

} // namespace
