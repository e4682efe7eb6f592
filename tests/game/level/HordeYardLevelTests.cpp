// The sample level whose one wave sends a fat, a kamikaze, a monk and an inspector zombie, played through
// by a scripted driver as the game plays it: every kind spawns from its pool, each dies by the player's
// blow with its kill report, and the level completes.

#include <gtest/gtest.h>

#include "game/core/IHittable.h"
#include "game/level/Game.h"
#include "tests/game/level/LevelTestSupport.h"

namespace {

using namespace leveltest;

// A blow that no zombie survives, dealt by the player.
class LethalBlow final : public Vexmoor::IDamage
{
public:
    explicit LethalBlow(Vexmoor::Script* aggressor) : m_aggressor(aggressor) {}
    Vexmoor::DamageType GetDamageType() const override { return Vexmoor::DamageType::Raycast; }
    float GetDamage(const Vexmoor::IMortal&) const override { return 100000.0f; }
    engine::Vector3 GetPositon() const override { return {}; }
    engine::Vector3 GetDirection() const override { return {0, 0, 1}; }
    Vexmoor::Force GetForce(const Vexmoor::IMortal&) const override { return {}; }
    Vexmoor::Script* GetAggressor() const override { return m_aggressor; }

private:
    Vexmoor::Script* m_aggressor;
};

class HordeYardLevelTest : public LevelTest
{
public:
    void SetUp() override
    {
        LevelTest::SetUp();
        UseZombieManagers();
    }
};

TEST_F(HordeYardLevelTest, EachKindOfTheWaveSpawnsDiesWithItsKillReportAndTheLevelCompletes)
{
    LevelSettings& horde = LoadLevel("settings/levels/Horde Yard.asset.json");
    StartAndLoad(horde);
    ASSERT_FALSE(hud->Ended()) << manager->LevelError();
    const LethalBlow blow(player);
    std::vector<std::string> kinds;
    ASSERT_TRUE(StepUntil(
        [&] {
            for (Vexmoor::IEnemy* enemy : Enemies()) {
                if (!enemy->gameObject()->activeInHierarchy()) continue;
                kinds.push_back(enemy->gameObject()->name());
                dynamic_cast<Vexmoor::IHittable<Vexmoor::IDamage>&>(*enemy).OnHit(blow);
            }
            return hud->Ended();
        },
        1500));
    EXPECT_EQ(hud->score().result, GameScoreResult::Completed) << manager->LevelError();
    EXPECT_EQ(kinds, (std::vector<std::string>{"Zombie Fat(Clone)", "Zombie Kamikaze(Clone)",
                                               "Zombie Monk(Clone)", "Zombie Inspector(Clone)"}))
        << "in the wave's order";
    EXPECT_EQ(horde.scoreboard->stats().specialKills, 3) << "the fat, the kamikaze and the monk";
    EXPECT_EQ(horde.scoreboard->stats().kills, 1) << "the inspector";
    for (engine::LogType type : {engine::LogType::Error, engine::LogType::Exception})
        EXPECT_TRUE(h.log().messages(type).empty()) << h.log().messages(type).front();
}

} // namespace
