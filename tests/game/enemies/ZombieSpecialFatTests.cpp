// The fat zombie played through: pooled copies of the sample template on the sample street, running at
// the player, spraying in range, shot dead or killed, exploding, and back from the pool as new.

#include "SpecialZombieTestSupport.h"

#include <functional>

namespace {

using namespace specialtest;
using State = Vexmoor::ZombieSpecialFatState;
using FatParameters = Vexmoor::ZombieSpecialFatBlackboard::AnimatorParameters;
using FatTags = Vexmoor::ZombieSpecialFatBlackboard::AnimatorTags;

// Plays the fat zombie from spawn to removal on a stepped clock: a test spawns a pooled copy, runs
// frames until the state it needs is reached, acts on the zombie, then reads its blackboard, the
// player target, the explosion queue and the kill counters. Spraying() is the shared run-up for
// tests that begin with the attack under way. A death has two stages that the checks must keep
// apart: the killing call marks the fat dead and queues its blast, and the next step applies the
// damage and takes the body away.
class FatTest : public SpecialZombieTest
{
protected:
    // A fat that has run to the player and sprays him.
    ZombieSpecialFat& Spraying()
    {
        ZombieSpecialFat* zombie = SpawnFat({0, 0, -10});
        // A result of 0 or more means the state came within 400 frames, 8 s at 0.02 s a frame.
        // EXPECT is used because a gtest ASSERT returns without a value, which a function
        // returning a reference can't do.
        EXPECT_GE(StepUntil([&] { return zombie->State() == State::Attack; }, 400), 0);
        return *zombie;
    }
};

TEST_F(FatTest, AFatRunsAtThePlayerAndSpraysHimInRangeRenewingTheSprayOnlyWhileTheGamePlays)
{
    ZombieSpecialFat* zombie = SpawnFat({0, 0, -10});
    ASSERT_NE(zombie, nullptr);
    EXPECT_EQ(zombie->State(), State::Run);
    EXPECT_TRUE(zombie->GetAnimator()->GetBool(FatParameters::RUN));
    EXPECT_EQ(zombie->blackboard()->target.get(), target);
    EXPECT_TRUE(targets->Contains(zombie));
    EXPECT_FALSE(zombie->AttackParticle()->isPlaying());

    ASSERT_GE(StepUntil([&] { return zombie->State() == State::Attack; }, 400), 0);
    EXPECT_LT(HorizontalDistance(zombie->transform()->position(), target->transform()->position()), 2.0f);
    EXPECT_TRUE(zombie->AttackParticle()->isPlaying());
    const Vexmoor::ApplyDamageParticleSystem& spray = *zombie->ApplyDamageController();
    EXPECT_FLOAT_EQ(spray.Damage(), fat->damage);
    EXPECT_FLOAT_EQ(spray.Force(), 0.0f);
    EXPECT_EQ(spray.Aggressor(), zombie);
    EXPECT_TRUE(zombie->blackboard()->isOverrideRotation) << "it turns to its target";
    EXPECT_FALSE(zombie->Navigation()->enabled()) << "and stands";
    ASSERT_GE(StepUntil([&] { return target->bites > 0; }, 50), 0) << "the spray reaches the player";
    // Measured against the number of bites, so the check holds however many landed before the wait
    // above ended.
    EXPECT_FLOAT_EQ(target->taken, fat->damage * static_cast<float>(target->bites));

    // Paused, the renewal waits; in play it comes every 4 s.
    const float before = zombie->attackTimer().time();
    // One second of frames passes under Pause and the timer must not move at all; a timer run by
    // plain frame time would fail here.
    Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Pause);
    h.Steps(50, FRAME);
    EXPECT_FLOAT_EQ(zombie->attackTimer().time(), before);
    Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Play);
    int renewals = 0;
    // A renewal shows as the timer running backwards from one frame to the next. With a 4 s
    // period, a timer standing at 1 s wraps after 3 s and would wrap again after 7 s, so 220
    // frames of 0.02 s hold exactly one.
    for (int i = 0; i < 220; ++i) {
        const float was = zombie->attackTimer().time();
        h.Step(FRAME);
        if (zombie->attackTimer().time() < was) ++renewals;
    }
    EXPECT_EQ(renewals, 1) << "4.4 s of play";
    EXPECT_EQ(zombie->State(), State::Attack);
    EXPECT_TRUE(zombie->AttackParticle()->isPlaying());
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u) << LogText();
    EXPECT_EQ(h.log().Count(engine::LogType::Error), 0u) << LogText();
}

TEST_F(FatTest, ATargetThatStepsBackIsSprayedUntilTheAttackAnimationEndsAndThenChasedAgain)
{
    ZombieSpecialFat& zombie = Spraying();
    h.Steps(5, FRAME);
    // The flag has to be up before the target moves away, or the rest would not exercise an attack
    // animation that is still running.
    ASSERT_TRUE(zombie.blackboard()->isAttackAnimation);
    target->transform()->SetPosition({6, 0, 0});
    h.Steps(15, FRAME);
    EXPECT_EQ(zombie.State(), State::Attack) << "the animation still runs";
    EXPECT_TRUE(zombie.AttackParticle()->isPlaying());
    ASSERT_GE(StepUntil([&] { return zombie.State() == State::Run; }, 200), 0);
    const engine::Animator& animator = *zombie.GetAnimator();
    // During a blend the current state is the one being left, so the next state is asked instead;
    // outside a blend the current one decides. Reading just the current state would take a fading
    // attack for a running one.
    EXPECT_TRUE(animator.IsInTransition(0)
                    ? animator.GetNextAnimatorStateInfo(0).tagHash != FatTags::ATTACK
                    : animator.GetCurrentAnimatorStateInfo(0).tagHash != FatTags::ATTACK)
        << "the attack animation has ended";
    // Emission is checked here instead of isPlaying, since particles already in the air can
    // outlive the moment the spray stops.
    EXPECT_FALSE(zombie.AttackParticle()->isEmitting());
    EXPECT_FALSE(zombie.attackTimer().IsActive());
    EXPECT_TRUE(zombie.GetAnimator()->GetBool(FatParameters::RUN));
    EXPECT_TRUE(zombie.Navigation()->enabled()) << "after its target";
}

TEST_F(FatTest, AFatShotDeadReportsOneKillExplodesAndLeavesItsWaveWhateverBlowsLandAfterwards)
{
    ZombieSpecialFat& zombie = Spraying();
    BiteProbe& beside = BiteProbe::At("Beside the fat", zombie.transform()->position() + Vector3(1.5f, 1, 0));
    int deaths = 0;
    zombie.OnDead.Add([&](Vexmoor::IMortal&) { ++deaths; });
    // The first 60 must wound without killing, so the sample fat needs more than 60 health for
    // this test to start as intended.
    Hit(zombie, Shot(60.0f));
    EXPECT_FALSE(zombie.IsDead());
    EXPECT_EQ(explosions->QueuedCount(), 0);
    // The killing pellet and two more of the same shot.
    for (int pellet = 0; pellet < 3; ++pellet)
        Hit(zombie, Shot(60.0f));

    EXPECT_TRUE(zombie.IsDead());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(SpecialKills(), 1);
    EXPECT_EQ(NormalKills(), 0);
    EXPECT_EQ(killEnemy, 1);
    // The blast waits in the queue at this point: the probe beside the fat is hit in the next
    // step, not inside the call that killed.
    EXPECT_EQ(explosions->QueuedCount(), 1);
    EXPECT_FALSE(zombie.AttackParticle()->isEmitting()) << "a fat blown up sprays no more";
    EXPECT_FALSE(targets->Contains(&zombie));
    EXPECT_FALSE(zombie.BodyCollider()->gameObject()->activeSelf());

    h.Step(FRAME);
    // The blast: its full damage and push to what stands in its radius, the fat as its source.
    EXPECT_EQ(beside.bites, 1);
    EXPECT_FLOAT_EQ(beside.damage, fat->explosionDamage);
    EXPECT_FLOAT_EQ(beside.push, fat->explosionForce);
    EXPECT_EQ(beside.aggressor, &zombie);
    ASSERT_EQ(killMessages.size(), 1u);
    EXPECT_EQ(killMessages[0].get(), gun);
    EXPECT_FALSE(zombie.gameObject()->activeSelf()) << "taken back at the next removal pass";
    EXPECT_EQ(spawner->GetRemoveCount(), 0);
    // Counted again after the blast, because the explosion and the removal must not add a second
    // report to the one made at death.
    EXPECT_EQ(SpecialKills(), 1);
    EXPECT_EQ(killEnemy, 1);
}

TEST_F(FatTest, KillBlowsTheFatUpWithItsFullBlastWithoutAReportAndItAnswersDead)
{
    ZombieSpecialFat* zombie = SpawnFat({3, 0, -10});
    h.Steps(5, FRAME);
    int deaths = 0;
    zombie->OnDead.Add([&](Vexmoor::IMortal&) { ++deaths; });
    zombie->Kill();
    EXPECT_TRUE(zombie->IsDead()) << "a kill volume's or a boss wait's caller sees it dead";
    // Placed after the kill and still hit below, since the blast is worked out in the coming step
    // and not at the moment of Kill().
    BiteProbe& beside =
        BiteProbe::At("Beside the fat", zombie->transform()->position() + Vector3(0, 1, 1.5f));
    EXPECT_EQ(explosions->QueuedCount(), 1);
    zombie->Kill();
    EXPECT_EQ(explosions->QueuedCount(), 1) << "once";
    // Unlike a death by gunfire, Kill() raises no OnDead and leaves the kill counters and messages
    // untouched, while the explosion is the same.
    EXPECT_EQ(deaths, 0);
    h.Step(FRAME);
    EXPECT_FLOAT_EQ(beside.damage, fat->explosionDamage) << "the full blast";
    EXPECT_EQ(SpecialKills(), 0);
    EXPECT_EQ(killEnemy, 0);
    EXPECT_TRUE(killMessages.empty());
    EXPECT_FALSE(zombie->gameObject()->activeSelf());
}

TEST_F(FatTest, ACopyBackFromThePoolRunsAgainAsANewFat)
{
    // These are set by the spawn itself, so they are named to the defaults check further down;
    // RUN, for one, is true by then and not at rest.
    const std::int32_t spawnSets[] = {FatParameters::SPEED, FatParameters::RUN};
    struct Life
    {
        const char* name;
        // Has to end with the copy inactive, which the loop asserts. An ASSERT inside one of these
        // lambdas leaves the lambda alone, and the loop carries on to its own checks.
        std::function<void(ZombieSpecialFat&)> live;
    };
    const Life lives[] = {
        {"shot dead while spraying",
         [&](ZombieSpecialFat& zombie) {
             ASSERT_GE(StepUntil([&] { return zombie.State() == State::Attack; }, 400), 0);
             Hit(zombie, Shot(500.0f));
             h.Step(FRAME);
         }},
        {"killed on its way",
         [&](ZombieSpecialFat& zombie) {
             h.Steps(20, FRAME);
             zombie.Kill();
             h.Step(FRAME);
         }},
        {"taken by a zombie door the moment its renewal fired, before the animator took the trigger",
         [&](ZombieSpecialFat& zombie) {
             ASSERT_GE(StepUntil([&] { return zombie.State() == State::Attack; }, 400), 0);
             // Sets the attack trigger by hand, and no frame runs before the removal, so the
             // animator goes into the pool with the trigger still pending. Left there, it could
             // start an attack in the next life.
             zombie.GoToAttack(true);
             ASSERT_TRUE(zombie.GetAnimator()->GetBool(FatParameters::ATTACK));
             spawner->Remove(&zombie, true);
         }},
        {"taken by a zombie door while spraying, in the middle of its attack animation",
         [&](ZombieSpecialFat& zombie) {
             ASSERT_GE(StepUntil([&] { return zombie.State() == State::Attack; }, 400), 0);
             h.Steps(5, FRAME);
             ASSERT_TRUE(zombie.blackboard()->isAttackAnimation);
             // Removed while isAttackAnimation is true, which gives the later check for false
             // something to prove.
             spawner->Remove(&zombie, true);
         }},
    };
    for (const Life& life : lives) {
        SCOPED_TRACE(life.name);
        ZombieSpecialFat* zombie = SpawnFat({0, 0, -10});
        ASSERT_NE(zombie, nullptr);
        life.live(*zombie);
        ASSERT_FALSE(zombie->gameObject()->activeSelf());
        // The former life's blast must be out of the queue first; otherwise the zero expected at
        // the end of the new run could not be told from a leftover.
        ASSERT_GE(StepUntil([&] { return explosions->QueuedCount() == 0; }, 5), 0);

        // Getting the same pointer matters: a copy that had not lived before would pass the checks
        // below without proving any reset.
        ASSERT_EQ(SpawnFat({0, 0, -10}), zombie) << "the first free copy";
        const Vexmoor::ZombieSpecialFatBlackboard& board = *zombie->blackboard();
        EXPECT_EQ(zombie->State(), State::Run);
        EXPECT_FALSE(zombie->IsDead());
        EXPECT_FALSE(board.isDead);
        EXPECT_FALSE(board.isAttackAnimation);
        EXPECT_FLOAT_EQ(board.health, fat->health);
        EXPECT_FALSE(board.isOverrideRotation);
        EXPECT_FALSE(zombie->attackTimer().IsActive());
        EXPECT_FALSE(zombie->AttackParticle()->isEmitting());
        EXPECT_TRUE(zombie->BodyCollider()->gameObject()->activeSelf());
        EXPECT_TRUE(targets->Contains(zombie));
        EXPECT_EQ(board.target.get(), target);
        EXPECT_TRUE(zombie->GetAnimator()->GetBool(FatParameters::RUN));
        ExpectAnimatorAtDefaults(*zombie->GetAnimator(), spawnSets);
        ASSERT_GE(StepUntil([&] { return zombie->State() == State::Attack; }, 400), 0)
            << "and at him it goes";
        EXPECT_EQ(explosions->QueuedCount(), 0) << "with no blast of a former life";
        // Frees the copy again, so that the next life also starts with it as the first free one.
        spawner->Remove(zombie, true);
    }
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u) << LogText();
}

TEST_F(FatTest, AFatSpawnedWithNoTargetAroundStandsIdleAndNeverFollowsItsFormerLifesTarget)
{
    ZombieSpecialFat* zombie = SpawnFat({0, 0, -10});
    h.Steps(10, FRAME);
    spawner->Remove(zombie, true);
    // The target goes while the copy lies in the pool, so a pointer kept from the first life would
    // show up at the next spawn.
    Vexmoor::TargetManager::Remove(target);

    ASSERT_EQ(SpawnFat({0, 0, -10}), zombie);
    EXPECT_EQ(zombie->blackboard()->target.get(), nullptr);
    EXPECT_FALSE(zombie->GetAnimator()->GetBool(FatParameters::RUN));
    const Vector3 at = zombie->transform()->position();
    h.Steps(50, FRAME);
    EXPECT_LT(HorizontalDistance(zombie->transform()->position(), at), 0.01f) << "it waits";

    // No frame is stepped before the checks, so the waiting fat must take up the new target and
    // start running within the Add call itself.
    Vexmoor::TargetManager::Add(target);
    EXPECT_EQ(zombie->blackboard()->target.get(), target);
    EXPECT_TRUE(zombie->GetAnimator()->GetBool(FatParameters::RUN));
    EXPECT_GE(StepUntil([&] { return zombie->State() == State::Attack; }, 400), 0);
}

} // namespace
