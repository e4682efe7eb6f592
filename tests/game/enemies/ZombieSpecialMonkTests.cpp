// The monk zombie's aura: the monk buff it keeps on a player near it, renewed every 0.4 s, running out
// after the player leaves, and lifted at its death (or Kill), when another monk near the player gives it
// again.

#include "SpecialZombieTestSupport.h"

#include "game/enemies/MonkBuff.h"

namespace {

using namespace specialtest;
using Vexmoor::BuffType;

class MonkTest : public SpecialZombieTest
{
protected:
    // A monk 4 m from the player controller, standing (its target far away, beyond its walk).
    ZombieSpecialMonk& Near(float x = 4.0f)
    {
        target->transform()->SetPosition({-15, 0, 15});
        ZombieSpecialMonk* zombie = SpawnMonk({x, 0, 0});
        zombie->GetComponent<engine::CharacterController>()->SetEnabled(false);
        return *zombie;
    }
};

TEST_F(MonkTest, APlayerInTheAuraIsSlowedByOneBuffRenewedEveryTickThatRunsOutAfterHeLeaves)
{
    ZombieSpecialMonk& zombie = Near();
    EXPECT_TRUE(zombie.effectTimer().IsActive());
    ASSERT_GE(StepUntil([&] { return controller->buffsGiven > 0; }, 25), 18) << "the first tick, 0.4 s on";
    EXPECT_TRUE(controller->HasBuff(BuffType::Monk));
    EXPECT_EQ(controller->speedsApplied, std::vector<float>{monk->effectSpeedMultiplier});
    EXPECT_EQ(controller->damagesApplied, std::vector<float>{monk->effectDamagePerScond});
    h.Steps(50, FRAME);
    EXPECT_EQ(controller->buffsGiven, 3) << "a renewal every 0.4 s";
    EXPECT_EQ(controller->speedsApplied.size(), 1u) << "a renewal only restarts the buff's time";
    EXPECT_FLOAT_EQ(controller->SpeedFactor(), monk->effectSpeedMultiplier);

    // Out of the aura: no renewal, and the buff runs out effectDuraction after the last one.
    controller->transform()->SetPosition({-10, 0, 0});
    const int given = controller->buffsGiven;
    const int left = StepUntil([&] { return !controller->HasBuff(BuffType::Monk); }, 200);
    EXPECT_GE(left, static_cast<int>(monk->effectDuraction / FRAME) - 22);
    EXPECT_LE(left, static_cast<int>(monk->effectDuraction / FRAME) + 2);
    EXPECT_EQ(controller->buffsGiven, given);
    EXPECT_EQ(controller->speedsRemoved, 1);
    h.Step(FRAME);
    EXPECT_FLOAT_EQ(controller->SpeedFactor(), 1.0f);
}

TEST_F(MonkTest, WhenOneOfTwoMonksDiesTheBuffIsLiftedAndTheOtherGivesItAgainWithinATick)
{
    ZombieSpecialMonk& first = Near(4.0f);
    ZombieSpecialMonk& second = Near(-4.0f);
    ASSERT_GE(StepUntil([&] { return controller->HasBuff(BuffType::Monk); }, 25), 0);
    h.Steps(5, FRAME);
    Hit(first, Shot(500.0f));
    EXPECT_EQ(controller->speedsRemoved, 1) << "lifted at once, whichever monk gave it";
    EXPECT_EQ(controller->damagesRemoved, 1);
    EXPECT_FALSE(first.effectTimer().IsActive()) << "the dead monk's aura stops";
    h.Step(FRAME);
    EXPECT_FLOAT_EQ(controller->SpeedFactor(), 1.0f);
    EXPECT_GE(StepUntil([&] { return controller->speedsApplied.size() == 2u; }, 21), 0)
        << "the other's next tick";
    EXPECT_TRUE(controller->HasBuff(BuffType::Monk));
    (void)second;
}

TEST_F(MonkTest, KillLiftsTheBuffTooAndABuffOfNewValuesComesWithASpawnOfOtherSettings)
{
    ZombieSpecialMonk& zombie = Near();
    ASSERT_GE(StepUntil([&] { return controller->HasBuff(BuffType::Monk); }, 25), 0);
    const Vexmoor::MonkBuff* buff = zombie.AuraBuff();
    zombie.Kill();
    EXPECT_EQ(controller->speedsRemoved, 1);
    EXPECT_FALSE(zombie.effectTimer().IsActive());
    spawner->Remove(&zombie, true);

    ASSERT_EQ(&Near(), &zombie);
    EXPECT_EQ(zombie.AuraBuff(), buff) << "the same values: the same buff";
    spawner->Remove(&zombie, true);
    monk->effectSpeedMultiplier = 0.25f;
    ASSERT_EQ(&Near(), &zombie);
    ASSERT_NE(zombie.AuraBuff(), nullptr);
    EXPECT_FLOAT_EQ(zombie.AuraBuff()->Speed(), 0.25f);
}

} // namespace
