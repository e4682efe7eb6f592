// The sample police level played by the level director: its wave brings both police kinds from their
// pools, and its kill step counts their deaths, which only their kill reports' KillEnemy tells it.

#include <gtest/gtest.h>

#include "game/core/HitDamage.h"
#include "game/enemies/ZombiePoliceRiot.h"
#include "game/enemies/ZombiePoliceStrong.h"
#include "tests/game/level/LevelTestSupport.h"

namespace {

using namespace leveltest;

class PoliceWaveTest : public LevelTest
{
public:
    void SetUp() override
    {
        LevelTest::SetUp();
        UseZombieManagers();
    }
};

TEST_F(PoliceWaveTest, ThePoliceLevelsWaveBringsBothKindsAndEndsWhenThePlayerHasKilledThem)
{
    LevelSettings& level = LoadLevel("settings/levels/Police Yard.asset.json");
    StartAndLoad(level);
    ASSERT_FALSE(hud->Ended()) << manager->LevelError();
    int strongSeen = 0;
    int riotSeen = 0;
    // Each enemy in play is shot dead by the player through its body volume, as a hit volume hands it on.
    const bool ended = StepUntil(
        [&] {
            for (Vexmoor::IEnemy* enemy : Enemies()) {
                auto* hittable = dynamic_cast<Vexmoor::IHittable<Vexmoor::IDamage>*>(enemy);
                if (hittable == nullptr) continue;
                strongSeen += dynamic_cast<Vexmoor::ZombiePoliceStrong*>(enemy) != nullptr;
                riotSeen += dynamic_cast<Vexmoor::ZombiePoliceRiot*>(enemy) != nullptr;
                hittable->OnHit(Vexmoor::HitDamage(1000.0f, 0.0f, nullptr, player, false));
            }
            return hud->Ended();
        },
        1500);
    ASSERT_TRUE(ended) << manager->LevelError();
    EXPECT_EQ(strongSeen, 1);
    EXPECT_EQ(riotSeen, 1);
    EXPECT_EQ(hud->score().result, GameScoreResult::Completed);
    EXPECT_EQ(hud->score().reason, "Action system is Complete.");
    EXPECT_EQ(level.scoreboard->stats().specialKills, 2);
    EXPECT_FALSE(LoggedError("")) << "no error on the way";
}

} // namespace
