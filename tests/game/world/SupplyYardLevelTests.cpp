// The pack's supply yard played by the level director: its scene's item spawner pools the level's pickups,
// the director's parachute spawner its supply drops, dying zombies drop pickups onto the navigation mesh
// and a supply parachute lands before the level completes.

#include <gtest/gtest.h>

#include "game/core/HitDamage.h"
#include "game/core/IHittable.h"
#include "game/enemies/ZombieDamage.h"
#include "game/world/ItemSpawner.h"
#include "game/world/Parachute.h"
#include "game/world/ParachuteSettings.h"
#include "game/world/ParachuteSpawner.h"
#include "tests/game/level/LevelTestSupport.h"

namespace {

using namespace leveltest;

class SupplyYardTest : public LevelTest
{
public:
    void SetUp() override
    {
        LevelTest::SetUp();
        UseZombieManagers();
    }

    int ActivePickups(const LevelSettings& level)
    {
        int active = 0;
        for (const Vexmoor::DropItemSettings::ItemData& row : level.drops.items->items)
            if (Vexmoor::Pool<Vexmoor::Item>* pool = Vexmoor::ItemSpawner::Instance()->PoolOf(*row.item))
                pool->ForEach(
                    [&active](Vexmoor::Item& item) { active += item.gameObject()->activeSelf() ? 1 : 0; });
        return active;
    }
};

TEST_F(SupplyYardTest, TheLevelsZombiesDropPickupsAndItsSupplyParachuteLandsBeforeItCompletes)
{
    LevelSettings& level = LoadLevel("settings/levels/Supply Yard.asset.json");
    level.drops.probavility = 100.0f;
    Vexmoor::ParachuteSettings& supply = *level.drops.parachute.at(0);
    supply.count.Set(1, 1);
    supply.time.Set(2, 2);
    StartAndLoad(level);
    ASSERT_FALSE(hud->Ended()) << manager->LevelError();

    Vexmoor::ItemSpawner* items = Vexmoor::ItemSpawner::Instance();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->Settings(), &level);
    for (const Vexmoor::DropItemSettings::ItemData& row : level.drops.items->items)
        EXPECT_EQ(items->PoolOf(*row.item)->Count(), Vexmoor::ItemSpawner::START_POOL_SIZE)
            << row.item->name();
    Vexmoor::ParachuteSpawner* parachutes = Vexmoor::ParachuteSpawner::Instance();
    ASSERT_NE(parachutes, nullptr);
    Vexmoor::Pool<Vexmoor::Parachute>* canopies = parachutes->PoolOf(*supply.drops.at(0));
    ASSERT_NE(canopies, nullptr);
    // The player's game start broadcasts GameStart, which starts the series; for a player double that does
    // not, the test does.
    if (parachutes->RunningCount() == 0) Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::GameStart);
    EXPECT_EQ(parachutes->RunningCount(), 1);

    // Every zombie of the wave killed as a shot of the player kills it: each drops pickups at its death.
    const Vexmoor::HitDamage shot(100000, 0, nullptr, player, false);
    bool dropped = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            for (Vexmoor::IEnemy* enemy : Enemies())
                if (auto* zombie = dynamic_cast<Vexmoor::IHittable<Vexmoor::ZombieDamage>*>(enemy))
                    zombie->OnHit(Vexmoor::ZombieDamage(Vexmoor::RagdollBones::Spine, &shot));
            dropped = dropped || ActivePickups(level) > 0;
            return level.scoreboard->stats().kills == 4;
        },
        3000));
    EXPECT_TRUE(dropped);

    Vexmoor::Parachute* landed = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            canopies->ForEach([&landed](Vexmoor::Parachute& parachute) {
                if (parachute.gameObject()->activeSelf() && !parachute.IsFalling()) landed = &parachute;
            });
            return landed != nullptr;
        },
        400));
    EXPECT_LT(landed->transform()->position().y, 0.3f);
    ASSERT_TRUE(StepUntil([&] { return hud->Ended(); }, 800));
    EXPECT_EQ(hud->score().result, GameScoreResult::Completed);
    EXPECT_EQ(hud->score().reason, "Action system is Complete.");
    for (engine::LogType type : {engine::LogType::Error, engine::LogType::Exception})
        for (const std::string& message : h.log().messages(type))
            ADD_FAILURE() << "logged: " << message;
}

} // namespace
