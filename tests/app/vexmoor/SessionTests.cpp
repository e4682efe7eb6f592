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
#include "engine/core/LogCapture.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/storage/Files.h"
#include "engine/storage/StorageFaults.h"
#include "game/core/AudioManager.h"
#include "game/core/LogicManager.h"
#include "game/core/MessageManager.h"
#include "game/core/Utility.h"
#include "game/data/GameData.h"
#include "game/data/GameDataManager.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/level/Scoreboard.h"
#include "game/player/PlayerHandler.h"
#include "game/services/ServicesManager.h"
#include "game/ui/menus/IntroMenu.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponSettings.h"
#include <fmt/format.h>
#include <fstream>
#include <regex>
#include <unistd.h>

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
        // A folder of its own for each test and process: ctest runs them at the same time, and other builds
        // of the tree may run the same tests beside them.
        options.dataFolder = fs::temp_directory_path() /
                             ("vexmoor-session-" + std::to_string(::getpid()) + "-" +
                              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(options.dataFolder);
        // Each test plays one level to its end; the whole-game test goes on to the next level.
        options.nextLevel.clear();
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

TEST_F(SessionRun, TheDriverWalksTheStoryLevelToItsEnd)
{
    Start("settings/levels/Story.asset.json");
    Boot();
    // The street's three zombies, the crate, the gate shot down, the street's end; the yard's two
    // zombies, two of the three parts, the yard door: about half a minute of play.
    Play(60 * 60);
    ASSERT_TRUE(session().LevelEnded());
    EXPECT_EQ(session().ContentError(), "");
    EXPECT_EQ(session().Hud()->Result(), Vexmoor::UI::Hud::GameScoreResult::Completed);
    EXPECT_EQ(session().level->scoreboard->stats().kills, 5);
    EXPECT_GT(player().Health(), 0.0f);
    EXPECT_TRUE(game().GetLevel("story-01").IsCompleted(GameDifficulty::Normal));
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

TEST_F(SessionRun, WithoutAutoplayTheBootScreenWaitsForTheNeverComingTapUntilTheQuitOrTheFrameLimit)
{
    options.autoplay = false;
    options.appEvents = {{BOOT_FRAMES, Vexmoor::AppEvent::Kind::Quit}};
    Start();
    EXPECT_EQ(session().driver, nullptr);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(app->Play(), BOOT_FRAMES) << "the quit ends the run";
    EXPECT_EQ(app->End(), 0);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.substr(0, printed.find('\n')),
              "vexmoor: no driver: stopped after 600 frames at the game's quit, the screen in front: none");
    ASSERT_NE(session().bootScreen->Policy(), nullptr);
    EXPECT_TRUE(session().bootScreen->Policy()->activeInHierarchy()) << "the policy waits to be accepted";
    EXPECT_FALSE(session().services->isStartUpDone());
    EXPECT_EQ(engine::FindObjectOfType<vexmoor::MenuDriver>(true), nullptr);

    options.appEvents.clear();
    Start();
    EXPECT_EQ(app->Play(), Vexmoor::Launcher::MAX_FRAMES) << "without a quit, the frame limit";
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

namespace {

constexpr const char* SAVE_FILE = "vx-auto-save-slot-01.qsave";
constexpr const char* NOT_A_SAVE = "not a saved game";

// What is wrong with the data folder of a first run of the app.
struct DataFolderTrouble
{
    const char* what;
    std::optional<engine::StorageFault> fault; // in force for the whole run
    bool corruptSave;                          // the folder holds a save file that does not read
    const char* message;                       // a part of the run's one report of the trouble
};

const DataFolderTrouble DATA_FOLDER_TROUBLES[] = {
    {"a read-only folder", engine::StorageFault::ReadOnly, false,
     "cannot be written (cannot write '{data}/vexmoor-write-check.tmp': Read-only file system): the game "
     "goes "
     "on, but nothing it saves in this run is kept\n"},
    {"a full folder", engine::StorageFault::Full, false,
     "cannot be written (cannot write '{data}/vexmoor-write-check.tmp': No space left on device): the game "
     "goes on, but nothing it saves in this run is kept\n"},
    {"a corrupt save", std::nullopt, true,
     "Save slot vx-auto-save-slot-01 could not be read (Base64: invalid character byte 0x20 at position 3); "
     "kept aside as vx-auto-save-slot-01-unreadable-1"},
};

std::string WithData(std::string text, const fs::path& data)
{
    const std::size_t at = text.find("{data}");
    if (at != std::string::npos) text.replace(at, 6, data.string());
    return text;
}

TEST_F(SessionRun, OnATroubledDataFolderTheRunSaysSoOnceAndPlaysOnAndAnUnreadableSaveIsKeptAsItWas)
{
    for (const DataFolderTrouble& trouble : DATA_FOLDER_TROUBLES) {
        SCOPED_TRACE(trouble.what);
        app.reset();
        fs::remove_all(options.dataFolder);
        fs::create_directories(options.dataFolder);
        if (trouble.corruptSave) std::ofstream(options.dataFolder / SAVE_FILE) << NOT_A_SAVE;
        std::optional<engine::ScopedStorageFault> fault;
        if (trouble.fault) fault.emplace(options.dataFolder, *trouble.fault);
        const engine::LogCapture log;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        Start();
        Boot();
        Play();
        const std::string errors = ::testing::internal::GetCapturedStderr();
        const std::string printed = ::testing::internal::GetCapturedStdout();

        // The run went on to the level's end, credited as on a sound folder.
        EXPECT_TRUE(session().Finished());
        EXPECT_EQ(session().ContentError(), "");
        ASSERT_TRUE(session().LevelEnded());
        EXPECT_EQ(session().Hud()->Result(), Vexmoor::UI::Hud::GameScoreResult::Completed);
        EXPECT_FALSE(game().IsLoaded()) << "a new game";
        EXPECT_NE(printed.find("start-up found no saved game it could read: a new game"), std::string::npos)
            << printed;
        EXPECT_GT(game().Player().Money(), 500);

        const std::string message = WithData(trouble.message, options.dataFolder);
        if (trouble.fault) {
            EXPECT_EQ(errors, "vexmoor: the data folder " + options.dataFolder.string() + " " + message);
        } else {
            EXPECT_EQ(errors, "");
            const std::vector<std::string> lines = log.messages(engine::LogType::Error);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(message), std::string::npos) << lines[0];
        }
        app.reset();
        fault.reset();

        // The unreadable file is kept, byte for byte, beside the new game's own save; a read-only or full
        // folder kept nothing of the run.
        EXPECT_EQ(engine::Files::ReadAllText(options.dataFolder / "vx-auto-save-slot-01-unreadable-1.qsave"),
                  trouble.corruptSave ? std::optional<std::string>(NOT_A_SAVE) : std::nullopt);
        EXPECT_EQ(fs::exists(options.dataFolder / SAVE_FILE), trouble.corruptSave);
        EXPECT_FALSE(fs::exists(options.dataFolder / "vexmoor-write-check.tmp"));
    }
}

} // namespace

namespace {

// The saved game's document without its played time, which goes on counting while the game runs.
std::string WithoutPlayedTime(const std::string& document)
{
    return std::regex_replace(document, std::regex(R"("playedTime":\s*[-0-9.eE+]+)"), R"("playedTime": 0)");
}

// The whole game as `make run` plays it on a data folder of its own: the boot screen and the start-up,
// the home map and the level selector, the sample story level to its end, its score screen and a
// purchase in the store, the survival level left by the pause menu, the quit from the home map; then a
// second run on the same folder.
TEST_F(SessionRun, TheWholeGameEndsTheStoryLevelCreditedAsItsScoreboardCountsAndASecondRunLoadsItsSave)
{
    options.level = Vexmoor::LaunchOptions().level;
    options.nextLevel = Vexmoor::LaunchOptions().nextLevel;
    app = std::make_unique<vexmoor::App>(options);
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(app->Start(), std::nullopt);
    const vexmoor::MenuDriver& driver = *session().driver;
    // The store's purchase saves the game: the last save of the run, since a level left by the pause
    // menu saves nothing and the quit writes only what is queued.
    const int shopping =
        RunUntil([&driver] { return driver.StorePurchase().has_value(); }, Vexmoor::Launcher::MAX_FRAMES);
    const std::string written = WithoutPlayedTime(game().GetSaveData());
    const int frames = app->Play();
    const bool finished = session().Finished();
    const bool quit = app->runtime().quitRequested();
    const int endCoins = game().Player().Money();
    const int endRank = game().Player().Level();
    const int endCode = app->End();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(finished) << printed;
    EXPECT_EQ(endCode, 0);

    // The story level completed; the score screen showed the scoreboard's coins and experience with the
    // completed level's bonus of 500 (the remote defaults' points at the normal difficulty's and the
    // level's multipliers of 1) over the new game's 500 coins: the level's score is the experience it
    // gave.
    ASSERT_TRUE(session().LevelEnded());
    EXPECT_EQ(session().Hud()->Result(), Vexmoor::UI::Hud::GameScoreResult::Completed);
    EXPECT_EQ(session().level->id, "story-01");
    const auto [boardMoney, boardExperience] =
        session().level->scoreboard->GetMoneyAndExperience(*session().level);
    EXPECT_GE(boardExperience, session().level->scoreboard->stats().kills) << "a point a kill at least";
    EXPECT_EQ(BestScore(game(), "story-01").first, 500 + boardExperience);
    EXPECT_EQ(game().Player().TotalExperience(), static_cast<float>(500 + boardExperience));
    ASSERT_TRUE(driver.ScoreScreen().has_value()) << printed;
    const vexmoor::MenuDriver::ScoreShown& shown = *driver.ScoreScreen();
    EXPECT_EQ(shown.score, std::to_string(500 + boardExperience));
    EXPECT_EQ(shown.rewardCoins, std::to_string(500 + boardMoney));
    EXPECT_EQ(shown.coins, Vexmoor::Utility::MoneyToString(500 + 500 + boardMoney));
    EXPECT_EQ(shown.rank, std::to_string(endRank));

    // The store's purchase came out of the level's wallet, and nothing after it changed the wallet.
    ASSERT_TRUE(driver.StorePurchase().has_value()) << printed;
    const vexmoor::MenuDriver::Purchase& bought = *driver.StorePurchase();
    EXPECT_EQ(bought.coinsBefore, 500 + 500 + boardMoney);
    EXPECT_GT(bought.price, 0);
    EXPECT_EQ(bought.coinsAfter, bought.coinsBefore - bought.price) << bought.item;
    EXPECT_EQ(endCoins, bought.coinsAfter);

    // The survival level started and was left by the pause menu's home, not completed; the home map's
    // quit ended the run before the frame limit, and no level runs.
    EXPECT_TRUE(driver.NextStarted());
    EXPECT_TRUE(driver.LeftByPause());
    EXPECT_FALSE(game().GetLevel("survival-01").IsCompleted(GameDifficulty::Normal));
    EXPECT_TRUE(driver.QuitTapped());
    EXPECT_TRUE(quit);
    EXPECT_LT(shopping + frames, Vexmoor::Launcher::MAX_FRAMES);
    EXPECT_FALSE(session().manager->IsLevelRunning());
    ASSERT_NE(written.find("story-01"), std::string::npos) << written;

    // A line per screen and level event, in the order of the path; the summary last.
    std::size_t at = 0;
    for (const char* line :
         {"start-up found no saved game", "level Story (story-01)", "level end: completed",
          "score screen of Story: ", "the driver taps the store", "the store sells ", "score screen again",
          "level Survival (survival-01)", "pause menu: the driver taps home",
          "home map: the driver presses the back key", "the popup asks"}) {
        SCOPED_TRACE(line);
        const std::size_t found = printed.find(line, at);
        ASSERT_NE(found, std::string::npos) << printed.substr(at);
        at = found;
    }
    const std::size_t last = printed.rfind('\n', printed.size() - 2);
    EXPECT_EQ(
        printed.substr(last + 1, printed.find("; " + std::to_string(frames) + " frames", last) - last - 1),
        fmt::format("vexmoor: summary: Story completed, best score {}; bought {} for {} coins; Survival left "
                    "by the pause menu; the game quit; {} coins, rank {}",
                    500 + boardExperience, bought.item, bought.price, endCoins, endRank))
        << printed;

    // The second run continues the saved game as the first left it.
    ::testing::internal::CaptureStdout();
    app = std::make_unique<vexmoor::App>(options);
    ASSERT_EQ(app->Start(), std::nullopt);
    StartUp();
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(game().IsLoaded());
    EXPECT_EQ(game().Player().Money(), endCoins);
    EXPECT_EQ(WithoutPlayedTime(game().GetSaveData()), written);
}

} // namespace
