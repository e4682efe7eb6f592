#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../SceneTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/Utility.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/services/GamesServiceIds.h"
#include "game/services/RemoteEconomy.h"
#include "game/ui/results/AchievementsMenu.h"
#include "game/ui/results/RankingMenu.h"
#include "game/ui/results/ScoreMenu.h"
#include "game/ui/results/StatsMenu.h"
#include "game/ui/store/StoreMenu.h"

namespace {

using namespace uitest;
using Vexmoor::ScoreMenu;
using Vexmoor::ScoreMenuData;

constexpr const char* SURVIVAL = "settings/levels/Survival.asset.json";

// The content's "Score" scene, opened as the level end opens it (single), after the survival level.
class ScoreScene : public MenuSceneTest
{
protected:
    Vexmoor::LevelSettings& Level()
    {
        return *engine::AssetDatabase::Current().Load<Vexmoor::LevelSettings>(SURVIVAL);
    }
    ScoreMenuData Data(int startLevel, int endLevel, float startFill, float endFill)
    {
        ScoreMenuData data;
        data.startLevel = startLevel;
        data.endLevel = endLevel;
        data.startExperience = startFill;
        data.endEperience = endFill;
        data.startMoney = 500;
        data.endMoney = 1700;
        data.result = Vexmoor::UI::Hud::GameScoreResult::Completed;
        data.time = 125.0f;
        data.completedExperience = 300;
        data.rewardExperience = 900;
        data.rewardMoney = 1200;
        data.currentLevel = &Level();
        return data;
    }
    float Fill() { return Find("Experience Fill").GetComponent<engine::Image>()->fillAmount(); }

    struct Frame
    {
        std::string level;
        float fill;
    };
    // The rank and the experience bar of every frame until the roll-up is over.
    std::vector<Frame> RollUp()
    {
        std::vector<Frame> frames;
        for (int i = 0; i < 600 && !Top<ScoreMenu>().IsRolledUp(); ++i) {
            h.Step();
            frames.push_back({TextOf("Level"), Fill()});
        }
        EXPECT_TRUE(Top<ScoreMenu>().IsRolledUp());
        return frames;
    }
};

// Each level gained fills the bar to the end, raises the rank by one and starts the next bar at 0; the
// last bar runs from 0 to the end fill, also without a level-up (never from the start fill).
TEST_F(ScoreScene, TheRollUpFillsTheBarOncePerLevelGainedAndEndsOnTheNewValues)
{
    struct Case
    {
        int startLevel;
        int endLevel;
        float startFill;
        float endFill;
    };
    for (const Case c : {Case{2, 4, 0.5f, 0.25f}, Case{3, 3, 0.6f, 0.8f}}) {
        SCOPED_TRACE(c.endLevel - c.startLevel);
        Push<ScoreMenu, ScoreMenuData>(Data(c.startLevel, c.endLevel, c.startFill, c.endFill),
                                       engine::LoadSceneMode::Single);
        EXPECT_EQ(TextOf("Status Text"), "LEVEL COMPLETED");
        EXPECT_EQ(TextOf("Status Time"), "02:05");
        const std::vector<Frame> frames = RollUp();

        std::vector<std::string> ranks{frames.front().level};
        float lowest = 1.0f;
        for (std::size_t i = 1; i < frames.size(); ++i) {
            lowest = std::min(lowest, frames[i].fill);
            if (frames[i].level == frames[i - 1].level) continue;
            ranks.push_back(frames[i].level);
            EXPECT_FLOAT_EQ(frames[i].fill, 1.0f) << "the bar is full as the rank goes up";
            ASSERT_LT(i + 1, frames.size());
            EXPECT_LT(frames[i + 1].fill, 0.1f) << "the next bar starts at 0";
        }
        std::vector<std::string> expected;
        for (int level = c.startLevel; level <= c.endLevel; ++level)
            expected.push_back(std::to_string(level));
        EXPECT_EQ(ranks, expected);
        EXPECT_LT(lowest, 0.1f) << "the last bar runs from 0";
        EXPECT_FLOAT_EQ(Fill(), c.endFill);
        if (c.endLevel > c.startLevel) {
            EXPECT_EQ(TextOf("Coins"), "1.700");
        }
        EXPECT_EQ(TextOf("Reward Experience"), "900");
        EXPECT_EQ(TextOf("Reward Coins"), "1200");
        EXPECT_EQ(TextOf("Status Experience"), "+300");
        // The survival level's five score rows, each with its text.
        for (int row = 1; row <= 6; ++row)
            EXPECT_EQ(Shown("Row " + std::to_string(row)), row <= 5) << row;
        EXPECT_EQ(TextOf("Row Info 1"), "Zombies killed");
    }
}

// Retry reports the restart and starts the level again; the level's end is reported only for a run whose
// end went unreported (the level end reports its own).
TEST_F(ScoreScene, RetryReportsTheLevelEndOnlyForARunWhoseEndWentUnreported)
{
    for (const bool reported : {true, false}) {
        SCOPED_TRACE(reported);
        Level().StartLevel();
        if (reported) Level().UnCompleted();
        Push<ScoreMenu, ScoreMenuData>(Data(1, 1, 0.0f, 0.0f), engine::LoadSceneMode::Single);
        RollUp();
        const int restarts = Events(ScoreMenu::RESTART_EVENT);
        const int ends = Events("level_end");
        Tap("Retry");
        EXPECT_EQ(Events(ScoreMenu::RESTART_EVENT), restarts + 1);
        EXPECT_EQ(Events("level_end"), ends + (reported ? 0 : 1));
        if (Vexmoor::GameManager* director = Vexmoor::GameManager::Instance()) director->KillGameManager();
        h.Steps(5);
    }
}

// The store opened from the score screen comes back to it, which then shows the end values at once.
TEST_F(ScoreScene, TheStoreReturnsToTheScoreScreenWhichShowsTheEndValuesAtOnce)
{
    Push<ScoreMenu, ScoreMenuData>(Data(2, 4, 0.5f, 0.25f), engine::LoadSceneMode::Single);
    Tap("Store");
    Open();
    ASSERT_NE(dynamic_cast<Vexmoor::StoreMenu*>(Vexmoor::MenuManager::Instance()->Top()), nullptr);
    Tap("Back");
    Open();
    ScoreMenu& back = Top<ScoreMenu>();
    EXPECT_TRUE(back.data().returnFromStore);
    EXPECT_TRUE(back.IsRolledUp()) << "no roll-up";
    EXPECT_EQ(TextOf("Level"), "4");
    EXPECT_EQ(TextOf("Coins"), "1.700");
    EXPECT_FLOAT_EQ(Fill(), 0.25f);
    EXPECT_EQ(TextOf("Reward Coins"), "1200");
    EXPECT_TRUE(Shown("Row 5"));
}

} // namespace

namespace {

using namespace uitest;

constexpr const char* CITY_BOARD = "vexmoor.leaderboard_city";

// The content's "Ranking" scene over the games service's leaderboards: the survival level's board.
class RankingScene : public MenuSceneTest
{
protected:
    // Reports the score as that account (which signs in on this device to do so).
    void ScoreAs(const engine::PlayerProfile& account, std::int64_t score)
    {
        Games().SetAccount(account);
        Games().SetSignedIn(true);
        bool done = false;
        Games().ReportScore(CITY_BOARD, score, [&](bool) { done = true; });
        for (int i = 0; i < 20 && !done; ++i)
            h.Step();
        ASSERT_TRUE(done);
    }
    void OpenRanking()
    {
        Push<Vexmoor::RankingMenu>();
        for (int i = 0; i < 100 && !Top<Vexmoor::RankingMenu>().IsLoaded(); ++i)
            h.Step();
        ASSERT_TRUE(Top<Vexmoor::RankingMenu>().IsLoaded());
    }
    // A text of the survival level's panel.
    std::string Survival(const std::string& name)
    {
        engine::GameObject* found = FindIn(*Find("Survival").transform(), name);
        EXPECT_NE(found, nullptr) << name;
        return found != nullptr ? found->GetComponent<engine::Text>()->text() : std::string();
    }
    bool SurvivalShown(const std::string& name)
    {
        return FindIn(*Find("Survival").transform(), name)->activeSelf();
    }

    const engine::PlayerProfile player1{"player-1", "Player 1"};
};

// The podium holds the board's three best; the player's own line shows only with a score of the player
// on the board, and signed out the podium stays as authored.
TEST_F(RankingScene, ThePodiumAndThePlayersLineSignedInWithAndWithoutAScoreAndSignedOut)
{
    ScoreAs({"rival-1", "Rival One"}, 900);
    ScoreAs({"rival-2", "Rival Two"}, 700);
    struct Case
    {
        const char* name;
        bool playerScores;
        bool signedIn;
    };
    for (const Case c : {Case{"signed in without a score", false, true},
                         Case{"signed in with a score", true, true}, Case{"signed out", true, false}}) {
        SCOPED_TRACE(c.name);
        if (c.playerScores)
            ScoreAs(player1, 500);
        else {
            Games().SetAccount(player1);
            Games().SetSignedIn(true);
        }
        if (!c.signedIn) Games().SignOut();
        OpenRanking();
        EXPECT_FALSE(Shown("Loading"));
        EXPECT_TRUE(Shown("Content"));
        if (c.signedIn) {
            EXPECT_EQ(Survival("Rank 1 Name"), "Rival One");
            EXPECT_EQ(Survival("Rank 1 Score"), "900");
            EXPECT_EQ(Survival("Rank 2 Name"), "Rival Two");
            EXPECT_EQ(Survival("Rank 3 Name"), c.playerScores ? "Player 1" : "-");
        } else {
            EXPECT_EQ(Survival("Rank 1 Name"), "-");
            EXPECT_EQ(Survival("Rank 1 Score"), "-");
        }
        const bool line = c.signedIn && c.playerScores;
        EXPECT_EQ(SurvivalShown("Player Rank"), line);
        EXPECT_EQ(SurvivalShown("Player Name"), line);
        if (line) {
            EXPECT_EQ(Survival("Player Rank"), "3");
            EXPECT_EQ(Survival("Player Score"), "500");
            EXPECT_EQ(Survival("Player Name"), "Player 1");
        }
        Tap("Close");
        h.Steps(3);
    }
}

} // namespace

namespace {

using namespace uitest;

// The content's "Achievements" scene over the games service's achievements.
class AchievementsScene : public MenuSceneTest
{
protected:
    void Report(const std::function<void(std::function<void(bool)>)>& request)
    {
        bool done = false;
        request([&](bool) { done = true; });
        for (int i = 0; i < 20 && !done; ++i)
            h.Step();
        ASSERT_TRUE(done);
    }
    void OpenAchievements()
    {
        Push<Vexmoor::AchievementsMenu>();
        for (int i = 0; i < 100 && !Top<Vexmoor::AchievementsMenu>().IsLoaded(); ++i)
            h.Step();
        ASSERT_TRUE(Top<Vexmoor::AchievementsMenu>().IsLoaded());
        // The rows' rewarded videos load.
        h.Steps(30);
    }
    float Fill(const std::string& name) { return Find(name).GetComponent<engine::Image>()->fillAmount(); }
    bool Clickable(const std::string& name) { return Find(name).GetComponent<engine::Button>()->enabled(); }
};

// A completed achievement's reward is collected through the double offer: watching the video pays twice
// the reward, declining it pays it once; either way once, saved, and the row then shows the amount.
TEST_F(AchievementsScene, ACompletedAchievementsRewardIsDoubledByTheVideoOrCollectedOnceWhenDeclined)
{
    const int reward =
        Vexmoor::RemoteEconomy::GetAchievementReward(Vexmoor::GamesServiceIds::achievement_initiated);
    Report([&](auto done) {
        Games().UnlockAchievement(std::string(Vexmoor::GamesServiceIds::achievement_initiated), done);
    });
    Report([&](auto done) {
        Games().IncrementAchievement(std::string(Vexmoor::GamesServiceIds::achievement_zombie_hunter), 500,
                                     done);
    });
    for (const bool watch : {true, false}) {
        SCOPED_TRACE(watch ? "watched" : "declined");
        Game().Delete();
        SetCoins(100);
        OpenAchievements();
        EXPECT_FLOAT_EQ(Fill("Zombie Hunter Progress Fill"), 0.5f) << "half its steps";
        EXPECT_FALSE(Clickable("Zombie Hunter Collect"));
        ASSERT_TRUE(Clickable("Initiated Collect"));
        EXPECT_TRUE(Shown("Initiated Light"));
        EXPECT_EQ(TextOf("Initiated Reward"), "-");
        const int saves = Saves();

        Tap("Initiated Collect");
        Open();
        Tap(watch ? "Blue Button" : "Red Button");
        h.Steps(20);
        EXPECT_EQ(Coins(), 100 + (watch ? 2 : 1) * reward);
        EXPECT_EQ(Saves(), saves + 1);
        ASSERT_NE(dynamic_cast<Vexmoor::AchievementsMenu*>(Vexmoor::MenuManager::Instance()->Top()), nullptr)
            << "the offer is closed";
        EXPECT_FALSE(Clickable("Initiated Collect"));
        EXPECT_FALSE(Shown("Initiated Light"));
        EXPECT_EQ(TextOf("Initiated Reward"), Vexmoor::Utility::MoneyToString(reward));
        Tap("Close");
        h.Steps(3);
    }
}

} // namespace

namespace {

using namespace uitest;

// The content's "Stats" scene over the saved game's records.
class StatsScene : public MenuSceneTest
{
};

TEST_F(StatsScene, TheStatisticsShowTheSavedRecordsAndTheAchievementsOnceTheGamesServiceAnswers)
{
    bool unlocked = false;
    Games().UnlockAchievement(std::string(Vexmoor::GamesServiceIds::achievement_initiated),
                              [&](bool) { unlocked = true; });
    h.Steps(5);
    ASSERT_TRUE(unlocked);
    Vexmoor::Data::WeaponStatsData& pistol = Weapon("settings/weapons/1-Beretta.asset.json").GetStats();
    for (int i = 0; i < 1234; ++i)
        pistol.AddKill("zombie-standard");
    for (int i = 0; i < 2000; ++i)
        pistol.AddShot(i < 1500);
    pistol.AddHeadshot();
    SetCoins(2500);

    Vexmoor::MenuManager::Push<Vexmoor::StatsMenu>(engine::LoadSceneMode::Additive);
    for (int i = 0; i < 100 && Vexmoor::MenuManager::Instance()->IsLoading(); ++i)
        h.Step();
    EXPECT_EQ(TextOf("Achievements Line"), "Achievements completed: -") << "as authored until the answer";
    EXPECT_EQ(TextOf("Zombies Line"), "Zombies killed: 1.234 normal, 0 special");
    EXPECT_EQ(TextOf("Shots Line"), "Shots: 2.000, hits: 1.500, headshots: 1");
    EXPECT_EQ(TextOf("Weapons Line"), "Most used weapons: none, none, none")
        << "no weapon was held for a time";
    EXPECT_EQ(TextOf("Coins Line"), "Coins: 2500 owned, 0 spent");
    h.Steps(10);
    EXPECT_EQ(TextOf("Achievements Line"), "Achievements completed: 1");
    Tap("Close");
    h.Steps(3);
    EXPECT_EQ(Vexmoor::MenuManager::Instance()->Top(), nullptr) << "closed by a pop";
}

} // namespace
