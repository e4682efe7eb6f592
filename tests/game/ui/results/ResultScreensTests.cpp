/*
 * Checks one achievement row on its own, built from a description instead of the menu's scene.
 * Each test hands the row a completed achievement through Initialize, calls its reward and video
 * handlers directly, and then compares the coins, the saved delivery time and the number of saves.
 * The fixture loads the economy's defaults first, because the expected amounts are read from
 * there.
 */
#include <gtest/gtest.h>

#include "../StoreTestSupport.h"
#include "game/services/GamesServiceIds.h"
#include "game/services/RemoteConfig.h"
#include "game/services/RemoteConfigInitializer.h"
#include "game/services/RemoteEconomy.h"
#include "game/ui/results/AchievementsMenu.h"

namespace {

using namespace uitest;
using Vexmoor::AchievementSlot;

class AchievementRow : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The economy's defaults, as the services object holds them.
        services->AddComponent<Vexmoor::RemoteConfigInitializer>()->SetRemoteConfig(
            engine::AssetDatabase::Current().Load<Vexmoor::RemoteConfig>(
                "settings/services/RemoteConfig.asset.json"));
    }
    AchievementSlot& Make()
    {
        // The ref 71 ties the row's button field to the Button component on its child. The row's
        // id has to name the same achievement that Completed() reports.
        engine::GameObject* row = Build(
            Node("Row", 0, 0, 0,
                 Component("AchievementSlot", 70, R"("m_id": "ZombieHunter", "m_button": {"ref": 71})"),
                 Node("Collect", 0, 100, 100, Image() + "," + Component("Button", 71)), true, 1920, 200));
        return *row->GetComponent<AchievementSlot>();
    }
    engine::Achievement Completed() const
    {
        engine::Achievement record;
        record.id = std::string(Vexmoor::GamesServiceIds::achievement_zombie_hunter);
        record.state = engine::AchievementState::Unlocked;
        return record;
    }
};

// The ad's reward and its closing may come in either order, and a reward may come after the reward
// was collected: the coins are paid once.
TEST_F(AchievementRow, ARewardByAdIsDeliveredOnceWhateverTheOrderOfTheAdsEvents)
{
    const int reward =
        Vexmoor::RemoteEconomy::GetAchievementReward(Vexmoor::GamesServiceIds::achievement_zombie_hunter);
    struct Case
    {
        const char* name;
        std::vector<int> events; // 0: reward earned, 1: ad closed
    };
    for (const Case& c : {Case{"reward, then closed", {0, 1}}, Case{"closed, then reward", {1, 0}},
                          Case{"reward twice", {0, 0, 1}}}) {
        SCOPED_TRACE(c.name);
        // Clears the delivery saved by the case before, which would otherwise leave the new row
        // with nothing to collect.
        game->Delete();
        SetCoins(100);
        AchievementSlot& row = Make();
        row.Initialize(Completed());
        ASSERT_TRUE(row.IsPendingDelivered());
        const int saves = Saves();
        std::int64_t delivered = 0;
        for (const int event : c.events) {
            // Moves the clock before every event, so a second delivery would save a different time
            // and be noticed.
            h.calendar().AdvanceTicks(10'000'000);
            if (event == 0)
                row.OnVideoReward();
            else
                row.OnVideClose();
            const std::int64_t now =
                game->GetAchievement(Vexmoor::GamesServiceIds::achievement_zombie_hunter).deliveredTime;
            // When the ad closes first, the time is still 0 and stays the reference until the
            // reward arrives. From the first reward on, every later event has to leave the time
            // unchanged.
            if (delivered == 0) delivered = now;
            EXPECT_EQ(now, delivered) << "delivered at the first reward only";
        }
        EXPECT_GT(delivered, 0);
        // Twice the reward on top of the starting 100: a reward of 50 would end at 200 in all
        // three cases, also when it is reported twice.
        EXPECT_EQ(Coins(), 100 + 2 * reward);
        EXPECT_FALSE(row.IsPendingDelivered());
        EXPECT_EQ(Saves(), saves + 1);
        // The row no longer collects.
        row.OnReward();
        EXPECT_EQ(Coins(), 100 + 2 * reward);
    }
}

TEST_F(AchievementRow, APendingRewardWithoutAVideoIsCollectedOnceAtTheSingleAmount)
{
    const int reward =
        Vexmoor::RemoteEconomy::GetAchievementReward(Vexmoor::GamesServiceIds::achievement_zombie_hunter);
    SetCoins(0);
    AchievementSlot& row = Make();
    row.Initialize(Completed());
    row.OnReward();
    // The second call finds the reward already collected and must add nothing.
    row.OnReward();
    EXPECT_EQ(Coins(), reward);
    EXPECT_FALSE(row.CollectButton()->enabled());
}

} // namespace
