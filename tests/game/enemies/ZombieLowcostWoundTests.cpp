// The low-cost zombie's hit side: the head, explosions once a frame, brutal blows, the hit window, the
// knock-back flight, kills that drop nothing or report nothing, and the drops of a body blown apart.

#include "ZombieLowcostTestSupport.h"

#include "game/npc/Miller.h"
#include "game/npc/Soldier.h"
#include "game/weapons/Turret.h"

namespace {

using namespace zombietest;
using Vexmoor::DamageType;

// Test fixture that supplies the two things most tests here start from: a zombie already under way
// and a blow that sends one flying. The harness, settings, level and gun it works with come from
// the support header.
class ZombieLowcostWoundTest : public ZombieLowcostTest
{
protected:
    // A zombie on its way, north of the barricade (so that it neither sees nor bites the player).
    ZombieLowcost& Walking(float x = 6.0f)
    {
        // The yaw of 180 degrees makes the zombie face -z, which the knock-back cases count on
        // when they compare a push with its facing. A test that needs several zombies passes a
        // different x for each.
        ZombieLowcost* zombie = Spawn({x, 0, 14}, Quaternion::Euler(0, 180, 0));
        // These frames let the zombie get going before a test hits it; the hit window test expects
        // it to be in Walk after its first hit.
        h.Steps(15, FRAME);
        return *zombie;
    }

    // A blow that knocks the zombie off its feet along `direction`.
    TestDamage Push(const Vector3& direction, float amount = 5.0f)
    {
        // The default amount of 5 is small beside the zombie's 100 health, so it survives the blow
        // and the whole flight can be followed.
        TestDamage push(amount, gun);
        push.ragdoll = true;
        push.force = Vexmoor::Force(4000.0f, direction, engine::ForceMode::Impulse, false);
        return push;
    }
};

TEST_F(ZombieLowcostWoundTest, AHeadShotOffKillsAtOnceWithOneHeadshotKillReportDropsAndNoDeathVoice)
{
    // At 100 the draw succeeds every time, so the test can demand at least one drop.
    level->drops.probavility = 100.0f;
    int killEnemy = 0;
    // The listener captures a local counter by reference, so the token is kept to take it off
    // Hermes before the test ends.
    const engine::EventToken token = Vexmoor::Hermes::AddListener(Vexmoor::HermesEvent::KillEnemy,
                                                                  Vexmoor::Callback<>([&] { ++killEnemy; }));
    ZombieLowcost* zombie = Spawn({0, 0, -2}, Quaternion::Euler(0, 180, 0));
    int deaths = 0;
    zombie->OnDead.Add([&](Vexmoor::IMortal&) { ++deaths; });
    h.Steps(15, FRAME);

    // The pistol's shot at the head: its 30 health go with a blow of 40, which hits for 40 × 1.5.
    ASSERT_TRUE(Shoot(Head(*zombie).transform()->position(), 40.0f));
    ZombieLowcostBalckboard& board = *zombie->blackboard();
    // Subtracting 40 × 1.5 = 60 from 100 would leave the zombie alive with 40. It dies because the
    // head's own health ran out, and its health is then set to a fixed value.
    EXPECT_FLOAT_EQ(zombie->Health(), ZombieLowcost::HEADSHOT_HEALTH);
    EXPECT_TRUE(board.isHeadshot);
    EXPECT_TRUE(board.isDead);
    EXPECT_EQ(zombie->State(), ZombieLowcostState::Headshot);
    EXPECT_FALSE(Head(*zombie).gameObject()->activeSelf());
    // The head is hidden by shrinking its bone, not by removing it. The scale is close to zero,
    // hence the tight tolerance.
    ExpectNear(zombie->HeadBone()->localScale(), Vexmoor::ZombieCharacterJointController::BONE_SCALE, 1e-6f);
    EXPECT_TRUE(zombie->HeadParticle()->gameObject()->activeSelf());
    EXPECT_FALSE(zombie->Voice().isValid()) << "no death voice without a head";
    const Vexmoor::Scoreboard::Stats& stats = level->scoreboard->stats();
    EXPECT_EQ(stats.kills, 1);
    EXPECT_EQ(stats.headshots, 1);
    EXPECT_EQ(HeadshotsOfTheGun(), 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(killEnemy, 1);
    EXPECT_FALSE(targets->Contains(zombie));
    EXPECT_EQ(spawner->GetRemoveCount(), 1);
    // Thrown at the death, between dropsCount's ends (1 to 3).
    EXPECT_TRUE(zombie->IsDropDecided());
    // The count is kept so that the end of the test can show that neither the hit on the corpse
    // nor the second DropItems call added to it.
    const int drops = Drops(*zombie).drops;
    EXPECT_GE(drops, 1);
    EXPECT_LE(drops, 3);

    // The counters above are read straight after the blow, the kill message only after another
    // frame. The size is asserted first because the next line indexes the list.
    h.Step(FRAME);
    ASSERT_EQ(killMessages.size(), 1u);
    EXPECT_EQ(killMessages[0].get(), gun);
    // The corpse under fire reports nothing more, and its death animation's event drops nothing more.
    Hit(Body(*zombie), 40.0f);
    zombie->DropItems();
    EXPECT_GE(StepUntil([&] { return zombie->State() == ZombieLowcostState::Dead; }, 40), 0) << "0.4 s";
    // The state machine can be in Dead while the animator is still blending towards the death
    // animation, so a running transition counts as well.
    EXPECT_TRUE(zombie->GetAnimator()->GetCurrentAnimatorStateInfo(0).IsTag("DEAD") ||
                zombie->GetAnimator()->IsInTransition(0));
    EXPECT_GE(StepUntil([&] { return zombie->IsDissolving(); }, 200), 0) << "3.5 s dead";
    // With its object inactive, the body's hit volume can no longer be struck while the corpse
    // dissolves.
    EXPECT_FALSE(Body(*zombie).gameObject()->activeSelf());
    EXPECT_GE(StepUntil([&] { return !zombie->gameObject()->activeSelf(); }, 30), 0)
        << "dissolved and recycled";
    // The same totals as right after the shot: being hit when dead, dissolving and being recycled
    // must not report the death a second time.
    EXPECT_EQ(stats.kills, 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(killEnemy, 1);
    EXPECT_EQ(killMessages.size(), 1u);
    EXPECT_EQ(Drops(*zombie).drops, drops);
    Vexmoor::Hermes::RemoveListener(Vexmoor::HermesEvent::KillEnemy, token);
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u) << LogText();
}

// The first blast shows that damage is counted once per frame, the second that a fatal blast on
// the head volume is still an ordinary kill, and the last zombie that blowing apart can be
// switched off.
TEST_F(ZombieLowcostWoundTest, AnExplosionHurtsOnceAFrameNeverTakesTheHeadAndMayBlowTheBodyApart)
{
    ZombieLowcost& zombie = Walking();
    const TestDamage blast = Explosion(20.0f);
    // The same blast reaches two volumes in one frame. Only one counts, so health goes from 100 to
    // 80 and not to 60, and the head's separate 30 stays whole.
    Head(zombie).ApplyDamage(blast);
    Body(zombie).ApplyDamage(blast);
    EXPECT_FLOAT_EQ(zombie.Health(), 80.0f) << "both volumes, one blast";
    EXPECT_FLOAT_EQ(zombie.blackboard()->headHealth, 30.0f);
    // Without a new frame the next explosion would fall under the once-a-frame rule and be
    // ignored.
    h.Step(FRAME);
    settings->desintegrateProvavility = -1.0f; // every draw is above it
    // Enough for the 80 health left. It goes to the head volume on purpose, since that is where a
    // headshot could be counted by mistake.
    Head(zombie).ApplyDamage(Explosion(100.0f));
    EXPECT_TRUE(zombie.IsDead());
    EXPECT_FALSE(zombie.blackboard()->isHeadshot) << "an explosion kill is never a headshot";
    EXPECT_TRUE(Head(zombie).gameObject()->activeSelf());
    EXPECT_TRUE(zombie.blackboard()->isExplosion);
    EXPECT_FALSE(zombie.BodyRenderer()->enabled());
    EXPECT_TRUE(zombie.RedyToRemove());
    EXPECT_EQ(level->scoreboard->stats().kills, 1);
    EXPECT_EQ(level->scoreboard->stats().headshots, 0);

    // Without blowing apart, the body lies and dissolves.
    settings->isDesintegrateExplosion = false;
    // The probability is still -1, so the switch turned off above is all that keeps this body
    // whole after a fatal blast.
    ZombieLowcost& other = Walking(-6.0f);
    Body(other).ApplyDamage(Explosion(150.0f));
    EXPECT_TRUE(other.BodyRenderer()->enabled());
    EXPECT_FALSE(other.RedyToRemove());
}

// Drops decided for a body blown apart are thrown at once: the spawner takes such a body back in its next
// frame, before the zombie's late frame would have thrown them.
TEST_F(ZombieLowcostWoundTest, TheDropsOfABodyBlownApartAreThrownBeforeTheSpawnerTakesItBack)
{
    level->drops.probavility = 100.0f;
    ZombieLowcost& zombie = Walking();
    // One point of damage would leave 99 health, so the kill comes from the brutality flag and not
    // from the amount.
    TestDamage blow(1.0f, gun);
    blow.brutality = true;
    Body(zombie).ApplyDamage(blow);
    EXPECT_FLOAT_EQ(zombie.Health(), ZombieLowcost::BRUTALITY_HEALTH);
    ASSERT_EQ(hud->messages.size(), 1u);
    EXPECT_EQ(hud->messages[0], Vexmoor::UI::Hud::HitMessageType::Brutality);
    EXPECT_TRUE(zombie.RedyToRemove()) << "blown apart";
    EXPECT_EQ(level->scoreboard->stats().kills, 1);
    h.Step(FRAME);
    EXPECT_FALSE(zombie.gameObject()->activeSelf()) << "taken back in the frame after the blow";
    // Throws made while the zombie was in play are counted apart from the total. When both numbers
    // agree, none was thrown after the spawner had taken the zombie back.
    const TestItemThrower& thrower = Drops(zombie);
    EXPECT_GE(thrower.dropsInPlay, 1) << "thrown while the zombie was in play";
    EXPECT_LE(thrower.dropsInPlay, 3);
    EXPECT_EQ(thrower.drops, thrower.dropsInPlay);
}

TEST_F(ZombieLowcostWoundTest, AKillBySoldierOrCompanionDropsNothingAndOneByThePlayerOrATurretMayDrop)
{
    // With the draw certain to succeed, a case without drops can only be explained by who struck
    // the blow.
    level->drops.probavility = 100.0f;
    struct Case
    {
        const char* name;
        Vexmoor::Script* aggressor;
        bool drops;
    };
    engine::GameObject* kit = engine::GameObject::Create("Turret");
    const Case cases[] = {
        {"soldier", world->AddComponent<Vexmoor::Soldier>(), false},
        {"companion", world->AddComponent<Vexmoor::Miller>(), false},
        {"player's gun", gun, true},
        {"turret", kit->AddComponent<Vexmoor::Weapons::Turret>(), true},
    };
    // The zombies stand at x = -9, -3, 3 and 9, each in its own lane.
    float x = -9.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZombieLowcost& zombie = Walking(x);
        x += 6.0f;
        Body(zombie).ApplyDamage(TestDamage(500.0f, c.aggressor));
        EXPECT_TRUE(zombie.blackboard()->isDead);
        // True in all four cases: a kill that throws nothing is still decided, so the flag alone
        // does not tell whether items were thrown.
        EXPECT_TRUE(zombie.IsDropDecided());
        EXPECT_EQ(Drops(zombie).drops > 0, c.drops);
    }
}

TEST_F(ZombieLowcostWoundTest, WithTheHitWindowTheFirstHitsOnlyFlinchThenItStaggersThenStaggersBackwards)
{
    settings->hitSettings.enabled = true; // more than 50 summed in 5 s opens it, more than 100 staggers back
    // The four hits add up to 105, which would kill a zombie of 100 health before the last stage
    // could be seen.
    settings->health = 500.0f;
    ZombieLowcost& zombie = Walking();
    // The sum is 30, not above 50, so the zombie walks on and only the procedural animation shows
    // the hit. No frame passes between the four hits, so each change of state happens inside the
    // blow itself.
    Hit(Body(zombie), 30.0f);
    EXPECT_EQ(zombie.State(), ZombieLowcostState::Walk);
    EXPECT_TRUE(zombie.HitAnimation()->enabled()) << "the procedural flinch";
    // The sum is now 60, above 50, and the zombie staggers for the first time.
    Hit(Body(zombie), 30.0f);
    EXPECT_EQ(zombie.State(), ZombieLowcostState::Hit);
    Hit(Body(zombie), 30.0f);
    EXPECT_EQ(zombie.State(), ZombieLowcostState::Hit) << "90 summed";
    Hit(Body(zombie), 15.0f);
    EXPECT_EQ(zombie.State(), ZombieLowcostState::HitBackward) << "105 summed";
    EXPECT_TRUE(zombie.GetAnimator()->GetBool("hit_backward"));
    // The zombie comes out of the stagger into Follow, not back into the Walk it was in before the
    // hits.
    EXPECT_GE(StepUntil([&] { return zombie.State() == ZombieLowcostState::Follow; }, 40), 0) << "0.5 s";

    // The window closes 5 s after the last hit: the summed damage starts over.
    EXPECT_GE(StepUntil([&] { return !zombie.blackboard()->isHitEnable; }, 300), 0);
    // Were the 105 kept, the first hit of a later burst would stagger the zombie at once.
    EXPECT_FLOAT_EQ(zombie.blackboard()->hitDamage, 0.0f);
}

TEST_F(ZombieLowcostWoundTest, AZombieHitWhileBitingKeepsBitingAndOnlyShowsItsAttackFlinch)
{
    ZombieLowcost* zombie = Spawn({1, 0, -5}, Quaternion::identity(), Vexmoor::SpawnInfo::FORCE_AGGRESIVE);
    // Asserted, because the checks below mean nothing unless the zombie is really biting when it
    // is hit.
    ASSERT_GE(StepUntil([&] { return zombie->State() == ZombieLowcostState::Attack; }, 200), 0);
    Hit(Body(*zombie), 10.0f);
    EXPECT_EQ(zombie->State(), ZombieLowcostState::Attack);
    // There are two separate flinch animations, and a hit during an attack must start only this
    // one.
    EXPECT_TRUE(zombie->AttackHitAnimation()->enabled());
    EXPECT_FALSE(zombie->HitAnimation()->enabled());
}

TEST_F(ZombieLowcostWoundTest, AKnockBackThrowsTheCapsuleLandsItAndTheZombieGetsUpAndFollows)
{
    struct Case
    {
        const char* name;
        Vector3 push;
        // The animator's number for the flight: 1 backwards, 2 forwards. A push to the right has a
        // dot product of 0 with the facing (0, 0, -1), which is not against it, so it gives 1. A
        // push along (1, 0, 1) gives about -0.71, which is against it, so it gives 2.
        int flyType;
        Vector3 facing; // after the push
    };
    // The zombie faces -z (towards the player): a push that is not against its facing turns it along the push
    // and throws it backwards, one against it turns it to face the push and throws it forwards.
    const Case cases[] = {
        {"pushed the way it faces", Vector3::back(), 1, Vector3::back()},
        {"pushed from the front", Vector3::forward(), 2, Vector3::back()},
        {"pushed aside, across its way", Vector3::right(), 1, Vector3::right()},
        {"pushed from ahead and aside", Vector3(1, 0, 1).normalized(), 2, Vector3(-1, 0, -1).normalized()},
    };
    float x = -9.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZombieLowcost& zombie = Walking(x);
        x += 6.0f;
        Body(zombie).ApplyDamage(Push(c.push));
        EXPECT_EQ(zombie.State(), ZombieLowcostState::Ragdoll);
        EXPECT_EQ(zombie.GetAnimator()->GetInteger("fly-type"), c.flyType);
        // A dot product above 0.99 allows a deviation of about 8 degrees.
        EXPECT_GT(Vector3::Dot(zombie.transform()->forward(), c.facing), 0.99f);
        EXPECT_FALSE(zombie.Controller()->enabled()) << "the motor is off in flight";
        EXPECT_TRUE(zombie.FlightCollider()->enabled());
        // The blow only stores the force, so the velocity can be checked only after the step
        // below.
        EXPECT_TRUE(zombie.IsForcePending()) << "pushed at the next physics step";
        const Vector3 before = zombie.transform()->position();
        h.Step(FRAME);
        EXPECT_FALSE(zombie.IsForcePending());
        EXPECT_GT(Vector3::Dot(zombie.FlightBody()->velocity(), c.push), 0.0f);
        ASSERT_GE(StepUntil([&] { return zombie.State() == ZombieLowcostState::WaitRagdoll; }, 300), 0)
            << "settled";
        // Only the distance over the ground counts, so a capsule that merely dropped would not
        // pass as thrown.
        EXPECT_GT(HorizontalDistance(zombie.transform()->position(), before), 0.2f) << "thrown";
        EXPECT_TRUE(zombie.GetAnimator()->GetBool("end-fly"));
        // Control goes back to the motor in this state, before the zombie follows again: the
        // controller is on and the flight collider off, never left both on.
        ASSERT_GE(StepUntil([&] { return zombie.State() == ZombieLowcostState::SwitchToAnimation; }, 60), 0);
        EXPECT_TRUE(zombie.Controller()->enabled());
        EXPECT_FALSE(zombie.FlightCollider()->enabled());
        EXPECT_FALSE(zombie.IsFlying());
        EXPECT_GE(StepUntil([&] { return zombie.State() == ZombieLowcostState::Follow; }, 20), 0);
        // Each zombie is taken out before the next case, so that no earlier one stands in the way
        // of a later flight.
        spawner->Remove(&zombie, true);
    }

    // A zombie that dies in flight lies once it has settled and dissolves without the death animation.
    ZombieLowcost& thrown = Walking();
    Body(thrown).ApplyDamage(Push(Vector3::back()));
    // The push left 95 health, so this hit kills in mid-flight. The state must stay Ragdoll until
    // the capsule has settled.
    Hit(Body(thrown), 500.0f);
    EXPECT_TRUE(thrown.blackboard()->isDead);
    EXPECT_EQ(thrown.State(), ZombieLowcostState::Ragdoll);
    EXPECT_GE(StepUntil([&] { return thrown.IsDissolving(); }, 400), 0);
    EXPECT_EQ(thrown.State(), ZombieLowcostState::Disollver);
    EXPECT_FALSE(thrown.GetAnimator()->GetCurrentAnimatorStateInfo(0).IsTag("DEAD"));
}

TEST_F(ZombieLowcostWoundTest, ASpecialZombieTakesABrutalBlowAsAnOrdinaryOneAndRefusesCriticalDamage)
{
    ZombieLowcost& plain = Walking(-6.0f);
    // The ordinary zombie is the control: it shows that the refusals below come from the special
    // flag.
    EXPECT_TRUE(plain.IsCriticalDamageEnable());
    // A copy of the template authored as special.
    engine::Template* authored = CountingDropsTemplate(TEMPLATE, "Special ZombieLowcost",
                                                       R"("m_isSpecial": false)", R"("m_isSpecial": true)");
    // This copy does not come from the spawner, so the test fills in the spawn info and calls
    // Spawn itself.
    engine::GameObject* copy = engine::Instantiate(*authored);
    auto* special = copy->GetComponent<ZombieLowcost>();
    Vexmoor::SpawnInfo info = spawner->GetSpawnInfo();
    info.enemySettings = settings;
    info.position = {6, 0, 14};
    special->Spawn(info);
    EXPECT_FALSE(special->IsCriticalDamageEnable());
    EXPECT_FALSE(special->IsCritaicalForceEnable());
    TestDamage blow(10.0f, gun);
    blow.brutality = true;
    Body(*special).ApplyDamage(blow);
    // A plain subtraction, 100 - 10 = 90. The same flag kills an ordinary zombie with a blow of a
    // single point.
    EXPECT_FLOAT_EQ(special->Health(), 90.0f);
    EXPECT_TRUE(special->BodyRenderer()->enabled());
    EXPECT_TRUE(hud->messages.empty());
}

TEST_F(ZombieLowcostWoundTest,
       AKilledZombieReportsNothingUntilTheFirstHitOnItsBodyAndAFallOutOfTheWorldKillsIt)
{
    ZombieLowcost& zombie = Walking();
    int deaths = 0;
    zombie.OnDead.Add([&](Vexmoor::IMortal&) { ++deaths; });
    // Kill ends the life without telling the listeners or the scoreboard. The report stays open
    // until a hit supplies someone to credit.
    zombie.Kill();
    EXPECT_TRUE(zombie.IsDead());
    EXPECT_EQ(zombie.State(), ZombieLowcostState::Dead);
    EXPECT_FALSE(targets->Contains(&zombie));
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(level->scoreboard->stats().kills, 0);
    Hit(Body(zombie), 1.0f);
    EXPECT_EQ(deaths, 1) << "the life's one kill report, credited to that hit";
    Hit(Body(zombie), 1.0f);
    EXPECT_EQ(deaths, 1);

    ZombieLowcost& faller = Walking(-6.0f);
    // Far below the floor. The fall is noticed in the next frame and, like Kill, leaves the
    // blackboard's isDead unset.
    faller.transform()->SetPosition({-6, -150, 14});
    h.Step(FRAME);
    EXPECT_TRUE(faller.IsDead());
    EXPECT_FALSE(faller.blackboard()->isDead) << "no kill report";
}

} // namespace
