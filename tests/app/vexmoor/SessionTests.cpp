#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/vexmoor/App.h"
#include "app/vexmoor/HudConsole.h"
#include "app/vexmoor/Launcher.h"
#include "app/vexmoor/MenuDriver.h"
#include "app/vexmoor/Session.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/core/AudioManager.h"
#include "game/core/LogicManager.h"
#include "game/core/MessageManager.h"
#include "game/data/GameData.h"
#include "game/data/GameDataManager.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/level/Scoreboard.h"
#include "game/player/PlayerHandler.h"
#include "game/services/ServicesManager.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponSettings.h"

namespace {

namespace fs = std::filesystem;
using Vexmoor::Data::GameData;
using Vexmoor::Data::GameDifficulty;
using Vexmoor::Weapons::BulletType;
using Vexmoor::Weapons::WeaponType;

constexpr const char* SURVIVAL = "settings/levels/Survival.asset.json";

// The best score of the level at the normal difficulty: (-1, zero) when it has none.
std::pair<std::int64_t, Vexmoor::TimeSpan> BestScore(GameData& game, const char* level)
{
    const Vexmoor::Data::DifficultyData* normal = nullptr;
    if (!game.GetLevel(level).TryGetDifficulty(GameDifficulty::Normal, normal)) return {-1, {}};
    return normal->GetBestScore();
}

// Runs of the app as main makes them, on the sample content and a data folder of the test's own: the
// app started (folders, runtime, boot scene, session), then its frames run step by step.
class SessionRun : public ::testing::Test
{
protected:
    // The sample survival level lasts 300 s at most.
    static constexpr int LEVEL_FRAMES = 60 * 320;
    // The services' start-up, the player's boot and the level's start.
    static constexpr int BOOT_FRAMES = 600;

    void SetUp() override
    {
        m_console = engine::Debug::consoleEnabled();
        engine::Debug::SetConsoleEnabled(false);
        const char* source = std::getenv("VEX_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        options.contentFolder = fs::path(source) / "content";
        // A folder of its own for each test: ctest runs them at the same time.
        options.dataFolder = fs::temp_directory_path() /
                             ("vexmoor-session-" +
                              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(options.dataFolder);
    }

    void TearDown() override
    {
        app.reset();
        fs::remove_all(options.dataFolder);
        engine::Debug::SetConsoleEnabled(m_console);
    }

    // Starts a run of the app on the level (no frame runs yet); the previous run, if any, ends first.
    void Start(const std::string& level = SURVIVAL)
    {
        app.reset();
        options.level = level;
        app = std::make_unique<vexmoor::App>(options);
        ASSERT_EQ(app->Start(), std::nullopt);
    }

    // Runs frames until `until` answers true, at most `frames`; answers the frames run.
    int RunUntil(const std::function<bool()>& until, int frames)
    {
        Vexmoor::LaunchOptions run = options;
        run.frames = frames;
        return Vexmoor::Launcher::RunFrames(app->runtime(), app->clock(), run, until);
    }
    // Runs the boot until the level has started.
    void Boot()
    {
        RunUntil([this] { return session().Started(); }, BOOT_FRAMES);
        ASSERT_TRUE(session().Started()) << "the boot did not start the level";
    }
    // Runs the services' start-up to its end.
    void StartUp()
    {
        RunUntil([this] { return session().services->isStartUpDone(); }, BOOT_FRAMES);
        ASSERT_TRUE(session().services->isStartUpDone());
    }
    // Plays the level until the run has finished (its end saved), at most `frames` frames.
    void Play(int frames = LEVEL_FRAMES)
    {
        RunUntil([this] { return session().Finished(); }, frames);
    }

    vexmoor::Session& session() { return app->session(); }
    Vexmoor::Player::PlayerHandler& player() { return *session().Player(); }
    GameData& game() { return *session().game; }

    Vexmoor::LaunchOptions options;
    std::unique_ptr<vexmoor::App> app;

private:
    bool m_console = true;
};

TEST_F(SessionRun, TheDriverCompletesTheSurvivalLevelWithThePlayersRealGuns)
{
    // A play in which zombies come close enough for the shotgun.
    options.seed = 3;
    Start();
    Boot();
    ASSERT_NE(player().GetWeapon(WeaponType::Beretta), nullptr) << "the weapons built by the boot";
    ASSERT_NE(player().GetWeapon(WeaponType::Shotgun), nullptr);

    Play();
    ASSERT_TRUE(session().LevelEnded()) << "the level did not end";
    EXPECT_EQ(session().ContentError(), "");
    EXPECT_EQ(session().Hud()->Result(), Vexmoor::UI::Hud::GameScoreResult::Completed);
    EXPECT_GT(player().Health(), 0.0f);

    // Both waves' zombies (4 and 6), each killed by a shot of one of the two guns, counted on the level's
    // scoreboard and in the guns' own records (one shotgun shot may kill two).
    const Vexmoor::Scoreboard::Stats& stats = session().level->scoreboard->stats();
    EXPECT_EQ(stats.kills, 10);
    EXPECT_GE(stats.succesfulshots, 5);
    EXPECT_GE(stats.shots, stats.succesfulshots);
    int gunKills = 0;
    int gunShots = 0;
    for (WeaponType type : {WeaponType::Beretta, WeaponType::Shotgun}) {
        SCOPED_TRACE(std::string(engine::EnumName(type)));
        const Vexmoor::Data::WeaponStatsData& record = game().GetWeapon(type).Stats();
        for (const Vexmoor::Data::WeaponKillData& kill : record.kills)
            gunKills += kill.Count();
        gunShots += record.Shots();
        EXPECT_GT(record.Shots(), 0) << "each gun was fired";
    }
    EXPECT_EQ(gunKills, stats.kills);
    EXPECT_EQ(gunShots, stats.shots) << "every shot on the scoreboard was a gun's";

    // The level end credited the scoreboard's coins and the completed level's bonus (the 500 points of
    // the remote defaults, at the normal difficulty's and the level's multipliers of 1) to the new
    // game's 500, and recorded the level.
    const int boardMoney = session().level->scoreboard->GetMoneyAndExperience(*session().level).first;
    EXPECT_GT(boardMoney, 0);
    EXPECT_EQ(game().Player().Money(), 500 + 500 + boardMoney);
    EXPECT_EQ(session().Hud()->RewardMoney(), 500 + boardMoney) << "the level end the player's HUD printed";
    EXPECT_EQ(session().Hud()->ResultMoney(), 500);
    EXPECT_TRUE(game().GetLevel("survival-01").IsCompleted(GameDifficulty::Normal));
}

TEST_F(SessionRun, ThePlayersDeathFailsALevelWithoutRevivalAndCreditsOnlyTheScore)
{
    Start();
    Boot();
    const int coins = game().Player().Money();
    // Two seconds into the level, before the first wave: the player is killed.
    RunUntil({}, 120);
    ASSERT_FALSE(session().LevelEnded());
    player().Kill();
    // The HUD's death fade, then the level end: no revival on this level.
    RunUntil([this] { return session().LevelEnded(); }, 120);
    ASSERT_TRUE(session().LevelEnded());
    const vexmoor::HudConsole& hud = *session().Hud();
    EXPECT_EQ(hud.Result(), Vexmoor::UI::Hud::GameScoreResult::Faild);
    EXPECT_EQ(hud.Reason(), Vexmoor::UI::Hud::HudMenu::DEAD_REASON);
    EXPECT_EQ(hud.RewardMoney(), 0) << "no kill, no bonus of a completed level";
    EXPECT_EQ(game().Player().Money(), coins);
    EXPECT_FALSE(game().GetLevel("survival-01").IsCompleted(GameDifficulty::Normal));
    Play(600);
    EXPECT_TRUE(session().Finished()) << "the failed level's save is written";
}

TEST_F(SessionRun, ALevelStartedAgainAfterItsEndPlaysToANewEnd)
{
    Start();
    Boot();
    RunUntil({}, 120);
    player().Kill();
    Play(600);
    ASSERT_TRUE(session().Finished());

    // Started again from the score screen, by its retry button.
    session().driver->Retry();
    RunUntil([this] { return !session().driver->Retrying(); }, BOOT_FRAMES);
    ASSERT_FALSE(session().driver->Retrying()) << "the score screen's retry did not start the level";
    RunUntil([this] { return !session().LevelEnded(); }, BOOT_FRAMES);
    ASSERT_FALSE(session().LevelEnded()) << "the HUD of the new start still shows the last end";
    RunUntil({}, 120);
    ASSERT_FALSE(session().LevelEnded());
    player().Kill();
    RunUntil([this] { return session().LevelEnded(); }, 120);
    ASSERT_TRUE(session().LevelEnded());
    EXPECT_EQ(session().Hud()->Reason(), Vexmoor::UI::Hud::HudMenu::DEAD_REASON);
}

TEST_F(SessionRun, AStartAgainFromTheScoreScreenBuysTheBulletsTheLastPlaysSpentBeforeTheRetry)
{
    Start();
    Boot();
    RunUntil({}, 120);
    // The pistol nearly spent (4 of its most 120 carried): a player who never buys runs dry.
    Vexmoor::Weapons::WeaponSettings& pistol = *player().GetWeapon(WeaponType::Beretta)->weaponSettings;
    pistol.DiscountBullets(BulletType::Default, pistol.GetBullets(BulletType::Default) - 4);
    ASSERT_EQ(pistol.GetBullets(BulletType::Default), 4);
    player().Kill();
    Play(600);
    ASSERT_TRUE(session().Finished());
    const int coins = game().Player().Money();

    session().driver->Retry();
    RunUntil([this] { return !session().driver->Retrying(); }, BOOT_FRAMES);
    ASSERT_FALSE(session().driver->Retrying()) << "the score screen's retry did not start the level";
    // Bought in the score screen's store, one purchase at a time, until half the most is carried (45
    // each, at the level director's price): the new play has the bullets.
    const int price = session().manager->GetBulletPrice(WeaponType::Beretta, BulletType::Default);
    ASSERT_GT(price, 0);
    EXPECT_GE(pistol.GetBullets(BulletType::Default), 60);
    EXPECT_EQ(game().Player().Money(), coins - 2 * price);
    EXPECT_TRUE(session().manager->IsLevelRunning());
}

TEST_F(SessionRun, TheStoryLevelPlaysItsFirstObjectiveWithoutAContentError)
{
    Start("settings/levels/Story.asset.json");
    Boot();
    // The street's wave (3 zombies) is over well within 10 s; the supplies that follow are not the
    // driver's to deliver.
    RunUntil({}, 600);
    EXPECT_FALSE(session().LevelEnded());
    EXPECT_EQ(session().ContentError(), "");
    EXPECT_EQ(session().level->scoreboard->stats().kills, 3);
    EXPECT_GT(player().Health(), 0.0f);
}

// Each persistent manager exists once, and it is the boot scene's.
template <class T> void ExpectOneFromTheBootScene(const char* objectName)
{
    SCOPED_TRACE(objectName);
    const std::vector<T*> found = engine::FindObjectsOfType<T>(true);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front()->gameObject()->name(), objectName);
}

TEST_F(SessionRun, ThePersistentManagersAreTheBootScenesOnly)
{
    Start();
    Boot();
    ExpectOneFromTheBootScene<GameData>("Services");
    ExpectOneFromTheBootScene<Vexmoor::ServicesManager>("Services");
    ExpectOneFromTheBootScene<Vexmoor::AudioManager>("Services");
    ExpectOneFromTheBootScene<Vexmoor::GameManager>("Services");
    ExpectOneFromTheBootScene<Vexmoor::Data::GameDataManager>("Game Data Manager");
    ExpectOneFromTheBootScene<Vexmoor::MessageManager>("Message Manager");
    ExpectOneFromTheBootScene<Vexmoor::LogicManager>("Logic Manager");
}

TEST_F(SessionRun, AFirstStartFromTheBootSceneIsANewGameWithTheStartGrant)
{
    Start();
    StartUp();
    EXPECT_FALSE(game().IsLoaded());
    EXPECT_EQ(game().Player().Money(), 500);
    EXPECT_TRUE(game().GetWeapon(WeaponType::Beretta).IsUnlock());
    // The start grant's 60 over what the weapon comes with.
    EXPECT_GE(game().GetWeapon(WeaponType::Beretta).GetBullets(BulletType::Default), 60);
    EXPECT_FALSE(game().GetWeapon(WeaponType::Shotgun).IsUnlock());
    for (const char* level : {"story-01", "survival-01"}) {
        SCOPED_TRACE(level);
        EXPECT_TRUE(game().GetLevel(level).IsUnlock(GameDifficulty::Normal));
    }
}

TEST_F(SessionRun, ASecondRunOnTheSameDataFolderContinuesTheFirst)
{
    ::testing::internal::CaptureStdout();
    Start();
    Boot();
    EXPECT_EQ(session().driver->Bought(), std::vector<std::string>{"5-Shotgun"});
    RunUntil([this] { return session().LevelEnded(); }, LEVEL_FRAMES);
    ASSERT_TRUE(session().LevelEnded());
    // The app quits with the level end's save still queued: the quit writes it.
    ASSERT_FALSE(session().Finished());
    const int coins = game().Player().Money();
    const float experience = game().Player().TotalExperience();
    const int pistolShots = game().GetWeapon(WeaponType::Beretta).Stats().Shots();
    ASSERT_GT(coins, 500) << "the level end credited its rewards";
    ASSERT_TRUE(game().GetLevel("survival-01").IsCompleted(GameDifficulty::Normal));
    const auto best = BestScore(game(), "survival-01");
    ASSERT_GT(best.first, 0);
    const std::string first = ::testing::internal::GetCapturedStdout();

    // The first run ends as the app's does (the runtime goes, raising the quit), the second starts on the
    // same folder.
    ::testing::internal::CaptureStdout();
    Start();
    StartUp();
    EXPECT_TRUE(game().IsLoaded());
    EXPECT_EQ(game().Player().Money(), coins);
    EXPECT_EQ(game().Player().TotalExperience(), experience);
    EXPECT_TRUE(game().GetWeapon(WeaponType::Shotgun).IsUnlock());
    EXPECT_EQ(game().GetWeapon(WeaponType::Beretta).Stats().Shots(), pistolShots);
    EXPECT_TRUE(game().GetLevel("survival-01").IsCompleted(GameDifficulty::Normal));
    EXPECT_EQ(BestScore(game(), "survival-01"), best);
    Boot();
    EXPECT_TRUE(session().driver->Bought().empty()) << "the shotgun bought in the first run is owned";
    const std::string second = ::testing::internal::GetCapturedStdout();

    EXPECT_NE(first.find("start-up found no saved game"), std::string::npos) << first;
    EXPECT_NE(second.find("start-up continues the saved game"), std::string::npos) << second;
}

TEST_F(SessionRun, FramesCountEveryFrameOfTheRunTheBootsIncluded)
{
    options.frames = 200;
    Start();
    EXPECT_EQ(app->Play(), 200);
    EXPECT_EQ(app->runtime().time().frameCount, 200);
    EXPECT_TRUE(session().Started()) << "the boot is over within the run";
}

TEST_F(SessionRun, ALevelThatCannotPlayEndsTheRunAtOnceWithStatus1NamingItsFileAndField)
{
    for (const char* level :
         {"settings/levels/Zombie Street.asset.json", "settings/levels/Weapon Range.asset.json",
          "settings/levels/Player Yard.asset.json"}) {
        SCOPED_TRACE(level);
        ::testing::internal::CaptureStdout();
        Start(level);
        EXPECT_LT(app->Play(), BOOT_FRAMES) << "the run stops at the level's failed start";
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(app->End(), Vexmoor::Launcher::EXIT_CONTENT);
        const std::string error = ::testing::internal::GetCapturedStderr();
        ::testing::internal::GetCapturedStdout();
        EXPECT_NE(error.find((options.contentFolder / level).lexically_normal().string()), std::string::npos)
            << error;
        EXPECT_NE(error.find("'scenes'"), std::string::npos) << error;
    }
}

} // namespace
