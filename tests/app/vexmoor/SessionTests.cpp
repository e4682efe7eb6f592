#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/vexmoor/Launcher.h"
#include "app/vexmoor/Session.h"
#include "app/vexmoor/StandIns.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Runtime.h"
#include "game/data/GameData.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/level/Scoreboard.h"
#include "game/player/PlayerHandler.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponSettings.h"

namespace {

namespace fs = std::filesystem;
using Vexmoor::Weapons::WeaponType;

// The app's run as main makes it: the sample content booted, the session made, the level started and
// its frames run until the level's end.
class SessionRun : public ::testing::Test
{
protected:
    // The sample survival level lasts 300 s at most.
    static constexpr int LEVEL_FRAMES = 60 * 320;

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
        ASSERT_EQ(Vexmoor::Launcher::PrepareFolders(options), std::nullopt);

        engine::RuntimeSettings settings;
        settings.seed = options.seed;
        settings.contentFolder = options.contentFolder;
        settings.dataFolder = options.dataFolder;
        runtime = std::make_unique<engine::Runtime>(settings);
        auto manual = std::make_unique<engine::ManualClock>();
        clock = manual.get();
        runtime->SetClock(std::move(manual));
        Vexmoor::Launcher::Boot(*runtime, options);
        session.Create(*runtime, *clock, options.frameRate);
        ASSERT_TRUE(vexmoor::Session::SetSampleDefaults(*runtime, *clock, options.frameRate));
    }

    void TearDown() override
    {
        session = {};
        runtime.reset();
        fs::remove_all(options.dataFolder);
        engine::Debug::SetConsoleEnabled(m_console);
    }

    // Plays a level until its end, at most `frames` frames; answers the frames run.
    int Play(const std::string& path, int frames = LEVEL_FRAMES)
    {
        level = engine::AssetDatabase::Current().Load<Vexmoor::LevelSettings>(path);
        vexmoor::Session::BuyLevelWeapons(*level);
        session.manager->StartLevel(level);
        Vexmoor::LaunchOptions run = options;
        run.frames = frames;
        return Vexmoor::Launcher::RunFrames(*runtime, *clock, run, [this] { return session.LevelEnded(); });
    }

    Vexmoor::LaunchOptions options;
    std::unique_ptr<engine::Runtime> runtime;
    engine::ManualClock* clock = nullptr;
    vexmoor::Session session;
    Vexmoor::LevelSettings* level = nullptr;

private:
    bool m_console = true;
};

TEST_F(SessionRun, TheDriverCompletesTheSurvivalLevelWithThePlayersRealGuns)
{
    ASSERT_NE(session.player, nullptr);
    ASSERT_NE(session.player->GetWeapon(WeaponType::Beretta), nullptr) << "the weapons built by the boot";
    ASSERT_NE(session.player->GetWeapon(WeaponType::Shotgun), nullptr);

    Play(options.level);
    ASSERT_TRUE(session.LevelEnded()) << "the level did not end";
    EXPECT_EQ(session.manager->LevelError(), "");
    EXPECT_EQ(session.menus->Hud()->Result(), Vexmoor::UI::Hud::GameScoreResult::Completed);
    EXPECT_GT(session.player->Health(), 0.0f);
    EXPECT_EQ(session.menus->Hud()->ShownHealth(), static_cast<int>(session.player->Health()))
        << "the HUD the player pushed is the one it tells";

    // Both waves' zombies (4 and 6), each killed by a shot of one of the two guns, counted on the level's
    // scoreboard and in the guns' own records.
    const Vexmoor::Scoreboard::Stats& stats = level->scoreboard->stats();
    EXPECT_EQ(stats.kills, 10);
    EXPECT_GE(stats.succesfulshots, 10);
    EXPECT_GE(stats.shots, stats.succesfulshots);
    Vexmoor::Data::GameData* game = Vexmoor::Data::GameData::Instance();
    ASSERT_NE(game, nullptr);
    int gunKills = 0;
    int gunShots = 0;
    for (WeaponType type : {WeaponType::Beretta, WeaponType::Shotgun}) {
        SCOPED_TRACE(std::string(engine::EnumName(type)));
        const Vexmoor::Data::WeaponStatsData& record = game->GetWeapon(type).Stats();
        for (const Vexmoor::Data::WeaponKillData& kill : record.kills)
            gunKills += kill.Count();
        gunShots += record.Shots();
        EXPECT_GT(record.Shots(), 0) << "each gun was fired";
    }
    EXPECT_EQ(gunKills, stats.kills);
    EXPECT_EQ(gunShots, stats.shots) << "every shot on the scoreboard was a gun's";
}

TEST_F(SessionRun, ThePlayersDeathFailsALevelWithoutRevival)
{
    // Two seconds into the level, before the first wave: the player is killed.
    Play(options.level, 120);
    ASSERT_FALSE(session.LevelEnded());
    session.player->Kill();
    ASSERT_TRUE(session.LevelEnded());
    const vexmoor::ConsoleHud& hud = *session.menus->Hud();
    EXPECT_EQ(hud.Result(), Vexmoor::UI::Hud::GameScoreResult::Faild);
    EXPECT_EQ(hud.Reason(), vexmoor::ConsoleHud::DEATH_REASON);
    EXPECT_EQ(hud.ShownHealth(), 100) << "the health shown before the death";
}

TEST_F(SessionRun, TheStoryLevelPlaysItsFirstObjectiveWithoutAContentError)
{
    // The street's wave (3 zombies) is over well within 10 s; the supplies that follow are not the
    // driver's to deliver.
    Play("settings/levels/Story.asset.json", 600);
    EXPECT_FALSE(session.LevelEnded());
    EXPECT_EQ(session.manager->LevelError(), "");
    EXPECT_EQ(level->scoreboard->stats().kills, 3);
    EXPECT_GT(session.player->Health(), 0.0f);
}

} // namespace
