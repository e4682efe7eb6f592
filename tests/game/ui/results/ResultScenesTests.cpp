#include <gtest/gtest.h>

#include <vector>

#include "../SceneTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/ui/results/ScoreMenu.h"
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
