// The standard zombie's state machine, rule by rule: the entries, the follow and attack rules, hearing,
// the spawn record's flags, attitudes and gait variants, targets that die, the level script's arrow,
// jump obstacles and the fall out of the world.

#include "ZombieTestSupport.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Instantiate.h"
#include "game/level/LevelAction.h"
#include "game/world/Parachute.h"

namespace {

using namespace zombietest;
using Gait = ZombieBlackboard::MoveAnimation;

// Checks the standard zombie's transitions by putting it in a situation, advancing the clock and
// reading its state, timers and blackboard. Some tests call a state's entry directly, which acts
// at once; others change the world through a noise, a hit or a target's death and let the zombie
// decide. Walking() spawns a zombie and lets it settle, and Tick() runs long enough to include one
// AI decision. The blackboard is the shared ground: tests write flags there, and the rules read
// them at the next decision.
class ZombieStateTest : public ZombieTest
{
protected:
    Zombie& Walking(const Vector3& position = {6, 0, 15}, int flags = 0)
    {
        Zombie* zombie = SpawnZombie(position, Quaternion::Euler(0, 180, 0), flags);
        // 15 frames are 0.3 s, longer than one 0.2 s AI tick, so the zombie has made a first
        // decision before a test takes hold of it.
        h.Steps(15, FRAME);
        return *zombie;
    }

    // Runs the AI tick at once (the tick runs every 0.2 s).
    void Tick() { h.Steps(11, FRAME); }
};

TEST_F(ZombieStateTest,
       EnteringTheCurrentStateAgainChangesNothingExceptForDeadHitAndHitBackwardWhichRestartTheirTimers)
{
    Zombie& zombie = Walking();
    zombie.GoToStateAttack();
    EXPECT_TRUE(zombie.attackTimer().IsActive());
    EXPECT_TRUE(zombie.attackTimer().autoReset);
    EXPECT_FLOAT_EQ(zombie.attackTimer().duration, settings->attackDelay);
    zombie.GetAnimator()->SetTrigger("attack");
    h.Steps(10, FRAME);
    const float attacking = zombie.attackTimer().time();
    // No frame runs between reading the time and entering again, so the values must match exactly;
    // a restarted timer would read 0.
    zombie.GoToStateAttack();
    EXPECT_FLOAT_EQ(zombie.attackTimer().time(), attacking) << "started once";

    zombie.GoToStateHitBackward();
    h.Steps(10, FRAME);
    ASSERT_EQ(zombie.State(), ZombieState::HitBackward);
    EXPECT_GT(zombie.hitBackwardTimer().time(), 0.0f);
    zombie.GoToStateHitBackward();
    // The opposite of the attack rule: after 0.2 s in the state, entering it again puts the timer
    // back to 0, so a zombie hit again and again stays staggered.
    EXPECT_FLOAT_EQ(zombie.hitBackwardTimer().time(), 0.0f) << "0.5 s again";
    EXPECT_FALSE(zombie.attackTimer().IsActive()) << "the attack ended with its state";

    zombie.GoToStateDead();
    h.Steps(20, FRAME);
    zombie.GoToStateDead();
    EXPECT_FLOAT_EQ(zombie.deadTimer().time(), 0.0f) << "a corpse under fire stays longer";
}

TEST_F(ZombieStateTest, AFollowerAttacksInReachOrAtTheEndOfItsPathButNeverAnUnattackableTarget)
{
    Zombie& zombie = Walking({6, 0, 4});
    zombie.blackboard()->AnimatorGoToRun();
    zombie.GoToStateFollow();
    // The zombie stands at about (6, 4) on the ground, some 7.2 m from the origin and out of
    // reach, so the end of its path is the one reason left to attack.
    zombie.blackboard()->isCompletedPath = true;
    Tick();
    EXPECT_EQ(zombie.State(), ZombieState::Attack) << "7 m away, at the end of its path";
    // The flag is not written again before this tick, and without it the distance decides: the
    // zombie goes back to following.
    Tick();
    EXPECT_EQ(zombie.State(), ZombieState::Follow) << "out of reach, it runs again";

    target->type = Vexmoor::TargetType::NoAttackableObect;
    zombie.blackboard()->isForceAggressive = true;
    // About 1 m away and with the path marked complete on each round, both grounds for an attack
    // are met, which leaves the target's type as what holds the zombie back.
    target->transform()->SetPosition({6, 0, 3});
    // 40 rounds of 11 frames make 8.8 s of play, and the state is checked after every decision, so
    // a brief attack in between would be caught.
    for (int i = 0; i < 40; ++i) {
        zombie.blackboard()->isCompletedPath = true;
        Tick();
        ASSERT_NE(zombie.State(), ZombieState::Attack);
    }
    EXPECT_EQ(zombie.State(), ZombieState::Follow);
}

TEST_F(ZombieStateTest,
       EachNoiseOverwritesWhatTheZombieHeardAndAForcedPeacefulZombieHearsNothingAndIdlesWhenHit)
{
    Zombie& zombie = Walking({0, 0, 14});
    MakeNoise();
    // 74 m from the zombie. What it heard is one record that the latest sound replaces, so this
    // shot out of earshot wipes out the nearer noise before the tick can act on it.
    Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::OnSpawnSound,
                               Vexmoor::SoundInfo(0.5f, 1.0f, Vector3(0, 0, -60), gun));
    Tick();
    EXPECT_FALSE(zombie.blackboard()->isHeardSomething) << "the far shot came last";
    EXPECT_NE(zombie.State(), ZombieState::Follow);

    Zombie& calm = Walking({-6, 0, 14}, Vexmoor::SpawnInfo::FORCE_PEASEFUL);
    MakeNoise();
    // Read without a step in between: hearing is settled while the noise is being broadcast, not
    // at the next tick.
    EXPECT_FALSE(calm.blackboard()->isHeardSomething);
    auto& spine = Volume(calm, RagdollBones::Spine);
    spine.ApplyDamage(
        Vexmoor::HitDamage(5.0f, 0.0f, spine.gameObject()->GetComponent<engine::Collider>(), gun, false));
    // Being peaceful does not suppress the reaction to a hit; it shows a tick later, when the
    // zombie idles instead of going after the shooter.
    EXPECT_EQ(calm.State(), ZombieState::Hit);
    Tick();
    EXPECT_EQ(calm.State(), ZombieState::Idle);
}

TEST_F(ZombieStateTest, AForcedAggressiveSpawnRunsAtOnceAndAParachuteSpawnFallsFirstEvenWhenAggressive)
{
    Zombie* runner = SpawnZombie({6, 0, 15}, Quaternion::identity(), Vexmoor::SpawnInfo::FORCE_AGGRESIVE);
    EXPECT_EQ(runner->State(), ZombieState::Follow) << "without waiting for the ground";
    EXPECT_TRUE(runner->GetAnimator()->GetBool("move"));

    engine::GameObject* canopy = engine::GameObject::Create("Parachute");
    auto* parachute = canopy->AddComponent<Vexmoor::Parachute>();
    Vexmoor::SpawnInfo info = spawner->GetSpawnInfo();
    info.enemySettings = settings;
    info.position = {-6, 6, 15};
    info.flags = Vexmoor::SpawnInfo::FORCE_AGGRESIVE;
    info.parachute = parachute;
    Zombie* flyer = nullptr;
    // The runner keeps its own copy, so the first inactive one is taken and spawned by hand with a
    // record that carries the parachute. It is made active before Spawn is called.
    for (Zombie* zombie : Pool())
        if (!zombie->gameObject()->activeSelf()) {
            flyer = zombie;
            break;
        }
    ASSERT_NE(flyer, nullptr);
    flyer->gameObject()->SetActive(true);
    flyer->Spawn(info);
    EXPECT_EQ(flyer->State(), ZombieState::Parachute);
    // Above the body by its height.
    ExpectNear(canopy->transform()->position(), {-6, 8, 15});
    EXPECT_GE(StepUntil([&] { return flyer->State() == ZombieState::Follow; }, 400), 0) << "landed";
    // Guards against leaving the parachute state in mid-air: the fall starts at a height of 6, and
    // the chase may begin just above the ground at the earliest.
    EXPECT_LT(flyer->transform()->position().y, 0.5f);
}

TEST_F(ZombieStateTest, AttitudesChooseTheChaseGaitAndConsecutiveSpawnsAlternateTheGaitVariants)
{
    struct Case
    {
        Vexmoor::ZombieAttitude attitude;
        std::vector<Gait> never;
    };
    const Case cases[] = {{Vexmoor::ZombieAttitude::Easy, {Gait::Run, Gait::FastRun}},
                          {Vexmoor::ZombieAttitude::Extreme, {Gait::Walk, Gait::FastWalk}}};
    for (const Case& c : cases) {
        std::vector<int> seen(4, 0);
        // Neither variant has the number 0, so the first spawn passes the comparison whichever one
        // it gets.
        int previousWalkType = 0;
        // 30 spawns of one copy give a gait that the attitude rules out many chances to turn up,
        // while the variant has to change every time.
        for (int i = 0; i < 30; ++i) {
            Vexmoor::SpawnInfo info = spawner->GetSpawnInfo();
            info.enemySettings = settings;
            info.position = {static_cast<float>(i % 7) - 3.0f, 0, 15};
            info.attitude = c.attitude;
            Zombie& zombie = *Pool()[0];
            // From the second round on, the copy is still active from the last one and must go
            // back through the spawner before it is made active and spawned again.
            if (zombie.gameObject()->activeSelf()) spawner->Remove(&zombie, true);
            zombie.gameObject()->SetActive(true);
            zombie.Spawn(info);
            ++seen[static_cast<std::size_t>(zombie.blackboard()->followAnimation)];
            const int walkType = zombie.GetAnimator()->GetInteger("walk-type");
            EXPECT_NE(walkType, previousWalkType) << "1, 2, 1, ...";
            EXPECT_EQ(zombie.GetAnimator()->GetInteger("run-type"), walkType);
            previousWalkType = walkType;
        }
        for (Gait gait : c.never)
            EXPECT_EQ(seen[static_cast<std::size_t>(gait)], 0) << static_cast<int>(c.attitude);
    }
}

TEST_F(ZombieStateTest, WhenTheTargetDiesALivingZombieStartsOverWithAnotherAndACorpseKeepsItsCourse)
{
    engine::GameObject* other = engine::GameObject::Create("Civilian");
    auto* civilian = other->AddComponent<TestTarget>();
    civilian->type = Vexmoor::TargetType::People;
    other->transform()->SetPosition({10, 0, 10});
    Zombie& living = Walking({6, 0, 15});
    Zombie& corpse = Walking({-6, 0, 15});
    auto& spine = Volume(corpse, RagdollBones::Spine);
    spine.ApplyDamage(
        Vexmoor::HitDamage(500.0f, 0.0f, spine.gameObject()->GetComponent<engine::Collider>(), gun, false));
    ASSERT_EQ(corpse.State(), ZombieState::Dead);
    living.GoToStateFollow();
    // Registered before the first target dies, so that a replacement is there when the living
    // zombie looks for one.
    Vexmoor::TargetManager::Add(civilian);
    target->dead = true;
    // One frame is well short of the 0.2 s tick, so the change of target does not wait for the
    // AI's next decision.
    h.Step(FRAME);
    EXPECT_EQ(living.blackboard()->target.get(), civilian);
    EXPECT_EQ(living.State(), ZombieState::Spawn) << "decides anew at the next tick";
    EXPECT_EQ(corpse.State(), ZombieState::Dead);
    EXPECT_TRUE(corpse.deadTimer().IsActive()) << "its dissolve still comes";
    EXPECT_GE(StepUntil([&] { return !corpse.gameObject()->activeSelf(); }, 250), 0);
}

TEST_F(ZombieStateTest, WhenThePlayerDiesAnAttackerCalmsDownAndWalksToTheNearestTravelPoint)
{
    Zombie& zombie = Walking({1, 0, 2});
    zombie.GoToStateAttack();
    player->dead = true;
    Tick();
    EXPECT_EQ(zombie.State(), ZombieState::Walk);
    EXPECT_TRUE(zombie.blackboard()->isPeaceful);
    // The east point is the nearer; a distant enemy walks into the ring around its goal.
    EXPECT_LT(engine::Vector3::Distance(zombie.Navigation()->Agent()->destination(), {12, 0, -5}),
              settings->pathMaxDistance);
}

TEST_F(ZombieStateTest, ASpawnBossStepPointsThePlayersArrowAtTheZombieOrClearsIt)
{
    Zombie& zombie = Walking();
    Vexmoor::LevelAction action;
    action.type = Vexmoor::ActionType::SpawnBoss;
    action.enabledArrow = true;
    zombie.ReceiveAction(action);
    EXPECT_EQ(player->arrowTarget.get(), zombie.transform());
    action.enabledArrow = false;
    zombie.ReceiveAction(action);
    EXPECT_EQ(player->arrowTarget.get(), nullptr);
    action.type = Vexmoor::ActionType::StartSpawn;
    zombie.ReceiveAction(action);
    // The arrow is already cleared here, so its target would look the same if StartSpawn had been
    // obeyed. The count of calls, one to set and one to clear, is what shows the step was ignored.
    EXPECT_EQ(player->arrowCalls, 2) << "other steps are ignored";
}

TEST_F(ZombieStateTest,
       AZombieGoneInsideAJumpObstacleGetsItsCollisionsBackAndACrawlerPassesThroughWithoutJumping)
{
    engine::Collider* crate = nullptr;
    engine::Collider* trigger = nullptr;
    // Inactive objects are searched as well. The solid crate and the trigger around it are kept
    // apart because a jump switches off collisions with the first and not with the second.
    for (engine::Collider* collider : engine::FindObjectsOfType<engine::Collider>(true))
        if (collider->name() == "Crate")
            crate = collider;
        else if (collider->name() == "Jump Obstacle")
            trigger = collider;
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(trigger, nullptr);

    Zombie* jumper =
        SpawnZombie({0, 0, 14}, Quaternion::Euler(0, 180, 0), Vexmoor::SpawnInfo::FORCE_AGGRESIVE);
    engine::Collider& own = *jumper->Controller()->Collider();
    ASSERT_GE(StepUntil([&] { return jumper->State() == ZombieState::JumpObstacle; }, 400), 0);
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(own, *crate));
    EXPECT_FALSE(engine::Physics::GetIgnoreCollision(own, *trigger)) << "triggers are left alone";
    spawner->Remove(jumper, true);
    // The ignored pair must be restored when a zombie is removed in mid-jump, or the pooled copy
    // would pass through the crate in its next life.
    EXPECT_FALSE(engine::Physics::GetIgnoreCollision(own, *crate));
    EXPECT_EQ(jumper->ObstacleID(), -1);

    Zombie* crawler =
        SpawnZombie({0, 0, 14}, Quaternion::Euler(0, 180, 0), Vexmoor::SpawnInfo::FORCE_AGGRESIVE);
    crawler->blackboard()->isCrawl = true;
    // The flag and the animation are set together, so that the rules and the animator agree that
    // this zombie crawls.
    crawler->blackboard()->AnimatorGoToCrawl();
    bool jumped = false;
    bool ignored = false;
    engine::Collider& crawling = *crawler->Controller()->Collider();
    StepUntil(
        [&] {
            // Both facts are latched on every frame, because a jump or an ignored collision may be
            // over by the time the crawler has covered the 9 m from z = 14 to z = 5.
            jumped = jumped || crawler->State() == ZombieState::JumpObstacle;
            ignored = ignored || engine::Physics::GetIgnoreCollision(crawling, *crate);
            return crawler->transform()->position().z < 5.0f;
        },
        2000);
    EXPECT_FALSE(jumped);
    EXPECT_TRUE(ignored) << "through the crate";
    EXPECT_LT(crawler->transform()->position().z, 5.0f);
}

TEST_F(ZombieStateTest, AZombieThatFallsOutOfTheWorldIsKilledWithoutAReport)
{
    Zombie& zombie = Walking();
    // With the controller off, nothing but the test moves the body, and the position written next
    // stays in place.
    zombie.Controller()->SetEnabled(false);
    zombie.transform()->SetPosition({6, -101, 15});
    h.Steps(2, FRAME);
    EXPECT_TRUE(zombie.IsDead());
    EXPECT_EQ(zombie.State(), ZombieState::Dead);
    // The fall kills like a silent Kill: the zombie is dead, but the scoreboard gains nothing.
    EXPECT_EQ(level->scoreboard->stats().kills, 0);
}

} // namespace
