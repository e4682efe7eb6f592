// The companion: its sight and its shots past the player, strikes and shots by distance, its
// magazine and reload, its hits and death.

#include "NpcTestSupport.h"

namespace {

using namespace npctest;
using Vexmoor::Miller;
using Vexmoor::MillerState;

class MillerTest : public FightTest
{
protected:
    // The companion of the content's template at the place, facing +z, in play after the game start.
    Miller& Placed(const Vector3& position = {0, 0, -10})
    {
        Miller* miller = Place<Miller>(MILLER_TEMPLATE, position);
        EXPECT_NE(miller, nullptr);
        GameStart();
        h.Step(FRAME);
        return *miller;
    }

    // The player target at the place (out of the zombies' way: no zombie plays here).
    void PlayerAt(const Vector3& position) { target->transform()->SetPosition(position); }

    // Runs the next AI tick.
    void Tick() { h.Steps(11, FRAME); }
};

TEST_F(MillerTest, TheCompanionPicksNoTargetBehindThePlayerAndNeverHitsThePlayerWhoStepsIntoItsFire)
{
    Miller& miller = Placed();
    // The step is handed straight to the character, without a level director. It keeps the
    // companion at x = 0, so that the three bodies stay on one line.
    LevelAction stay;
    stay.type = ActionType::DisableSoldierMove;
    miller.ReceiveAction(stay);
    EXPECT_EQ(miller.State(), MillerState::Idle);
    EXPECT_EQ(miller.blackboard()->headTarget.get(), Vexmoor::Player::PlayerHandler::Instance()->transform())
        << "it looks at the player while idle";
    zombietest::TestTarget& zombie = Dummy({0, 0, -4});
    // Companion at z = -10, player at -7 and zombie at -4: the player covers the zombie exactly.
    PlayerAt({0, 0, -7});
    // Sixty frames hold at least five AI ticks of eleven frames, so a late choice of target would
    // show.
    h.Steps(60, FRAME);
    EXPECT_EQ(miller.State(), MillerState::Idle) << "the zombie stands behind the player";
    EXPECT_EQ(zombie.bites, 0);

    // Three metres aside, the player no longer covers the zombie.
    PlayerAt({3, 0, -7});
    ASSERT_GE(StepUntil([&] { return zombie.bites > 0; }, 200), 0) << "in sight it is shot";
    EXPECT_EQ(miller.State(), MillerState::Shot);
    PlayerAt({0, 0, -7});
    // Counted after the player has stepped back in, so the three further hits must have passed
    // through him.
    const int before = zombie.bites;
    ASSERT_GE(StepUntil([&] { return zombie.bites >= before + 3; }, 200), 0)
        << "the shots go on through the player";
    EXPECT_EQ(target->bites, 0);
    EXPECT_FLOAT_EQ(target->taken, 0.0f);
}

TEST_F(MillerTest, AZombieCloserThanOneMetreIsStruckAndOneFartherIsShot)
{
    struct Case
    {
        float distance;
        MillerState state;
    };
    for (const Case& test : {Case{0.9f, MillerState::Attack}, Case{1.1f, MillerState::Shot}}) {
        SCOPED_TRACE(test.distance);
        // 0.9 gives x = -2 and 1.1 gives x = 2. The first pair is still in play during the second
        // case, and the four metres between them keep each dummy the nearest to its own companion.
        Miller& miller = Placed({20.0f * test.distance - 20.0f, 0, -10});
        zombietest::TestTarget& zombie = Dummy(miller.transform()->position() + Vector3(0, 0, test.distance));
        Tick();
        EXPECT_EQ(miller.State(), test.state);
        EXPECT_EQ(miller.blackboard()->target.get(), &zombie);
    }
}

TEST_F(MillerTest, TheCompanionReloadsAfterTenShotsAndAHitDoesNotCutTheReloadShort)
{
    Miller& miller = Placed();
    zombietest::TestTarget& zombie = Dummy({0, 0, -5});
    ASSERT_GE(StepUntil([&] { return miller.State() == MillerState::Reload; }, 600), 0);
    // All ten shots of the magazine hit, which makes 250 damage at 25 each.
    EXPECT_EQ(zombie.bites, 10);
    EXPECT_FLOAT_EQ(zombie.taken, 10 * 25.0f);
    // The blow costs health, 100 to 90, but must leave the state alone.
    miller.OnHit(Blow(10.0f));
    EXPECT_EQ(miller.State(), MillerState::Reload);
    EXPECT_FLOAT_EQ(miller.blackboard()->health, 90.0f);
    ASSERT_GE(StepUntil([&] { return miller.State() != MillerState::Reload; }, 100), 0);
    EXPECT_EQ(miller.Magazine(), 10);
    ASSERT_GE(StepUntil([&] { return zombie.bites > 10; }, 200), 0) << "it fires again";
}

TEST_F(MillerTest, AHitSendsTheCompanionAwayAndALethalOneKillsItOnce)
{
    Miller& miller = Placed();
    int deaths = 0;
    miller.OnDead.Add([&deaths](Vexmoor::IMortal&) { ++deaths; });
    // This leaves 60 health, so the later blow of 60 brings it to exactly zero, which already
    // counts as death.
    Body(miller).ApplyDamage(Blow(40.0f));
    EXPECT_EQ(miller.State(), MillerState::Hit);
    EXPECT_TRUE(miller.GetAnimator()->GetBool("walk"));
    EXPECT_FLOAT_EQ(miller.GetAnimator()->GetFloat("walk-speed"), Miller::HIT_WALK_SPEED);
    ASSERT_GE(StepUntil([&] { return miller.State() == MillerState::Idle; }, 600), 0) << "the flight ends";
    Body(miller).ApplyDamage(Blow(60.0f));
    EXPECT_TRUE(miller.IsDead());
    EXPECT_EQ(miller.State(), MillerState::Dead);
    EXPECT_FALSE(targets->Contains(&miller));
    EXPECT_FALSE(Body(miller).gameObject()->activeSelf());
    // Killing a dead companion must not raise OnDead again.
    miller.Kill();
    EXPECT_EQ(deaths, 1);
}

} // namespace
