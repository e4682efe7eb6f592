// The low-cost zombie's state machine rule by rule: the spawn's choices, hearing, following, giving up,
// detours, attacking, the player's death, the target's death and the parachute.

#include "ZombieLowcostTestSupport.h"

#include <algorithm>
#include <set>

#include "engine/core/Exceptions.h"
#include "game/world/Parachute.h"

namespace {

using namespace zombietest;
using Gait = ZombieLowcostBalckboard::MoveAnimation;

class ZombieLowcostStateTest : public ZombieLowcostTest
{
protected:
    // One AI tick and a little (0.2 s is 10 frames of 0.02 s; the 11th ticks).
    void Tick() { h.Steps(11, FRAME); }

    // A zombie of the pool spawned with the record as the test makes it.
    ZombieLowcost* SpawnWith(Vexmoor::SpawnInfo info)
    {
        // The record arrives by value, so filling in the settings here leaves the caller's record
        // as it was.
        info.enemySettings = settings;
        for (ZombieLowcost* zombie : Pool())
            if (!zombie->gameObject()->activeSelf()) {
                // The copy is activated before Spawn runs on it, the same order the settings test
                // uses when it calls Spawn itself.
                zombie->gameObject()->SetActive(true);
                zombie->Spawn(info);
                return zombie;
            }
        // An ASSERT macro returns void and can't be used in a function with a result, hence the
        // recorded failure and the null.
        ADD_FAILURE() << "the pool has no free zombie";
        return nullptr;
    }

    // A second target of the registry, at a place.
    TestTarget& OtherTarget(const Vector3& at, Vexmoor::TargetType type = Vexmoor::TargetType::Player)
    {
        // The helper itself doesn't register the target. A test that wants it in the registry
        // calls TargetManager::Add, and one that forces it through the spawn record needs no
        // entry.
        engine::GameObject* body = engine::GameObject::Create("Other Target");
        body->transform()->SetPosition(at);
        auto* other = body->AddComponent<TestTarget>();
        other->type = type;
        return *other;
    }
};

TEST_F(ZombieLowcostStateTest, SpawnsHandOutTheGaitVariantsInTurnAndEachAttitudeItsChaseGaits)
{
    // The counters start at 0 and are shared by every low-cost zombie: variant 2, then 1, then 2.
    for (int variant : {2, 1, 2}) {
        ZombieLowcost* zombie = Spawn({0, 0, 12});
        for (const char* type : {"walk-type", "run-type", "fast-run-type", "fast-walk-type"})
            EXPECT_EQ(zombie->GetAnimator()->GetInteger(type), variant) << type;
        // The copy goes back before the next round, so the changing variants come from the shared
        // counters and not from a different copy.
        spawner->Remove(zombie, true);
    }

    struct Case
    {
        Vexmoor::ZombieAttitude attitude;
        std::set<Gait> possible;
    };
    // Easy never runs, Extreme never walks, and Normal may draw any of the four gaits.
    const Case cases[] = {
        {Vexmoor::ZombieAttitude::Easy, {Gait::Walk, Gait::FastWalk}},
        {Vexmoor::ZombieAttitude::Extreme, {Gait::Run, Gait::FastRun}},
        {Vexmoor::ZombieAttitude::Normal, {Gait::Walk, Gait::FastWalk, Gait::Run, Gait::FastRun}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.attitude));
        Vexmoor::SpawnInfo info = spawner->GetSpawnInfo();
        info.position = {0, 0, 12};
        info.attitude = c.attitude;
        std::set<Gait> seen;
        // Equality of the sets checks both sides: no gait outside the attitude's set turns up, and
        // none of the set is missing. With four gaits at even odds, 60 draws miss one about once
        // in several million runs.
        for (int i = 0; i < 60; ++i) {
            ZombieLowcost* zombie = SpawnWith(info);
            seen.insert(zombie->blackboard()->followAnimation);
            // Without this the pool would run dry long before the 60th spawn.
            spawner->Remove(zombie, true);
        }
        EXPECT_EQ(seen, c.possible);
    }
}

TEST_F(ZombieLowcostStateTest, ASpawnTakesItsForcedTargetAndSpawnPointAndRefusesAnotherKindsSettings)
{
    TestTarget& guard = OtherTarget({8, 0, -8});
    Vexmoor::TargetManager::Add(&guard);
    Vexmoor::SpawnInfo info = spawner->GetSpawnInfo();
    info.position = {0, 0, 12};
    info.forceTarget = &guard;
    info.spawnPointID = 41;
    ZombieLowcost* zombie = SpawnWith(info);
    EXPECT_EQ(zombie->blackboard()->target.get(), &guard) << "though the registry holds the player";
    info.forceTarget = nullptr;
    info.spawnPointID = 42;
    // SpawnWith filled in the settings on its own copy of the record, so they are still to be set
    // here before Spawn is called directly.
    info.enemySettings = settings;
    // The zombie is still active from the first spawn. Spawning it again without a Remove between
    // has to replace point 41 with 42.
    zombie->Spawn(info);
    EXPECT_EQ(zombie->GetSpawnPointID(), 42) << "the last spawn's point";
    spawner->Remove(zombie, true);

    ZombieSettings* standard =
        engine::AssetDatabase::Current().Load<ZombieSettings>("settings/enemies/Zombie.asset.json");
    info.enemySettings = standard;
    // The vector is a temporary, but the reference is to the pooled zombie itself and outlives it.
    // The Remove above has freed the copy.
    ZombieLowcost& copy = *Pool().front();
    copy.gameObject()->SetActive(true);
    try {
        copy.Spawn(info);
        ADD_FAILURE() << "spawned with a standard zombie's settings";
    } catch (const engine::InvalidOperationException& error) {
        // The message has to name the wrong settings asset, so that a bad spawn record can be
        // traced from the log.
        EXPECT_NE(std::string(error.what()).find("spawned with the settings Zombie"), std::string::npos)
            << error.what();
    }
}

TEST_F(ZombieLowcostStateTest, EveryShotHeardOverwritesTheLastAndAForcedPeacefulZombieHearsNone)
{
    ZombieLowcost* zombie = Spawn({0, 0, 12});
    ZombieLowcost* calm = Spawn({6, 0, 12}, Quaternion::identity(), Vexmoor::SpawnInfo::FORCE_PEASEFUL);
    h.Steps(3, FRAME);
    // No frame is stepped from here on, so the zombie stays put and the distances below are exact.
    const Vector3 at = zombie->blackboard()->position;
    // Heard within 15 × scale + radius.
    auto shot = [&](float distance, float scale) {
        Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::OnSpawnSound,
                                   Vexmoor::SoundInfo(0.5f, scale, at + Vector3(distance, 0, 0), gun));
    };
    // 15.4 m is heard and 15.6 m is not, which puts the radius between 0.4 and 0.6.
    shot(15.4f, 1.0f);
    EXPECT_TRUE(zombie->blackboard()->isHeardSomething);
    shot(15.6f, 1.0f);
    EXPECT_FALSE(zombie->blackboard()->isHeardSomething) << "a far shot clears a near one";
    // At half scale the reach is 7.5 m plus the whole radius. Were the radius halved too, the
    // reach would end by 7.8 m and this shot at 7.9 m would be missed.
    shot(7.9f, 0.5f);
    EXPECT_TRUE(zombie->blackboard()->isHeardSomething) << "a suppressed shot reaches half as far";
    // The calm zombie stands 6 m to the side, so this shot falls about 5 m from it, well within
    // reach. Its silence comes from the flag and not from the distance.
    shot(1.0f, 1.0f);
    EXPECT_FALSE(calm->blackboard()->isHeardSomething);
}

TEST_F(ZombieLowcostStateTest, FollowingGivesUpFarAwayUnlessForcedAndNeverAttacksWhatCannotBeAttacked)
{
    // Beyond the stop-view distance (10 m) a following zombie walks on instead, unless it is forced.
    ZombieLowcost* stroller = Spawn({-6, 0, 6.5f});
    ZombieLowcost* hunter = Spawn({6, 0, 12}, Quaternion::identity(), Vexmoor::SpawnInfo::FORCE_AGGRESIVE);
    // No frame has run since the spawn: the forced zombie skips the wait in Spawn that the
    // stroller goes through.
    EXPECT_EQ(hunter->State(), ZombieLowcostState::Follow) << "at once";
    ASSERT_GE(StepUntil([&] { return stroller->State() == ZombieLowcostState::Walk; }, 50), 0);
    MakeNoise();
    // The first tick turns the noise into Follow. The second finds the target about 14 m off,
    // beyond the 10 m limit, goes back to Walk and clears the heard flag, so one noise buys one
    // tick of following.
    Tick();
    EXPECT_EQ(stroller->State(), ZombieLowcostState::Follow);
    Tick();
    EXPECT_EQ(stroller->State(), ZombieLowcostState::Walk);
    EXPECT_FALSE(stroller->blackboard()->isHeardSomething);
    for (int i = 0; i < 10; ++i) {
        Tick();
        // Only Walk is ruled out, so other states on the way, such as a jump, don't fail the test.
        EXPECT_NE(hunter->State(), ZombieLowcostState::Walk);
    }
    spawner->Remove(stroller, true);
    spawner->Remove(hunter, true);

    // A proxy that must not be attacked is followed to the end of the path, and no further.
    TestTarget& proxy = OtherTarget({0, 0, 9}, Vexmoor::TargetType::NoAttackableObect);
    // The proxy is forced through the record, 5 m from the spawn place and on the same side of the
    // barricade.
    Vexmoor::SpawnInfo info = spawner->GetSpawnInfo();
    info.position = {0, 0, 14};
    info.forceTarget = &proxy;
    info.flags = Vexmoor::SpawnInfo::FORCE_AGGRESIVE;
    ZombieLowcost* follower = SpawnWith(info);
    float nearest = 100.0f;
    for (int i = 0; i < 300; ++i) {
        h.Step(FRAME);
        // The smallest distance is kept, because the zombie may drift off again after it has
        // arrived. The state is checked on each of the 300 frames, as an attack could be shorter
        // than a tick.
        nearest = std::min(nearest, HorizontalDistance(follower->transform()->position(), {0, 0, 9}));
        ASSERT_NE(follower->State(), ZombieLowcostState::Attack);
    }
    EXPECT_LT(nearest, 1.0f) << "it came to the proxy";
}

// From (6, 0, -14) the player at (0, 0, -7) is about 9.2 m away, between the 5 m and 10 m limits.
// The west point is 18.4 m off and the east one 7.2 m. The two lie 24 m apart, so a destination
// within 10.5 m of one can't be that close to the other.
TEST_F(ZombieLowcostStateTest, AFarFollowerArmedAsATravelerDetoursToTheFarthestTravelPoint)
{
    ZombieLowcost* zombie = Spawn({6, 0, 12}, Quaternion::identity(), 0);
    ASSERT_GE(StepUntil([&] { return zombie->State() == ZombieLowcostState::Walk; }, 50), 0);
    // Within the stop-view distance but beyond the travel distance (5 m), with its traveler timer run out.
    zombie->transform()->SetPosition({6, 0, -14});
    // The flag is set by hand in place of a shot. It has to be up before the tick, as it is what
    // takes the zombie from Walk to Follow.
    zombie->blackboard()->isHeardSomething = true;
    Tick();
    ASSERT_EQ(zombie->State(), ZombieLowcostState::Follow);
    // Set only once the zombie follows, so that the first tick shows plain following and the
    // second the detour.
    zombie->blackboard()->isTraveler = true;
    Tick();
    EXPECT_EQ(zombie->State(), ZombieLowcostState::Travel);
    EXPECT_TRUE(zombie->blackboard()->isPeaceful);
    // The travel point farthest from (6, 0, -14) is the west one; the crowd's spread sends the zombie within
    // 10 m of it.
    EXPECT_LE(HorizontalDistance(zombie->Navigation()->Agent()->destination(), {-12, 0, -10}), 10.5f);
}

// From the spawn place (1, 0, -5) the east point is 12.1 m away and the west one 13.9 m, so a
// small shift of the zombie before it attacks doesn't change which is nearer.
TEST_F(ZombieLowcostStateTest, AnAttackerWhosePlayerDiedWalksToTheNearestTravelPoint)
{
    ZombieLowcost* zombie = Spawn({1, 0, -5}, Quaternion::identity(), Vexmoor::SpawnInfo::FORCE_AGGRESIVE);
    ASSERT_GE(StepUntil([&] { return zombie->State() == ZombieLowcostState::Attack; }, 200), 0);
    // This sets the player's flag and not the target's, which the next test sets. The answers
    // differ: Walk here, a fresh Spawn there.
    player->dead = true;
    Tick();
    EXPECT_EQ(zombie->State(), ZombieLowcostState::Walk);
    EXPECT_TRUE(zombie->blackboard()->isPeaceful);
    // The east one is the nearer; the crowd's spread sends the zombie within 10 m of it.
    EXPECT_LE(HorizontalDistance(zombie->Navigation()->Agent()->destination(), {12, 0, -10}), 10.5f);
}

TEST_F(ZombieLowcostStateTest, WhenItsTargetDiesALivingZombieStartsOverAndADeadOneGoesOnDissolving)
{
    TestTarget& other = OtherTarget({10, 0, -10});
    // The living zombie needs another target in the registry to turn to once the first one is
    // dead.
    Vexmoor::TargetManager::Add(&other);
    ZombieLowcost* living = Spawn({-6, 0, 12}, Quaternion::identity(), Vexmoor::SpawnInfo::FORCE_AGGRESIVE);
    ZombieLowcost* corpse = Spawn({6, 0, 12}, Quaternion::identity(), Vexmoor::SpawnInfo::FORCE_AGGRESIVE);
    h.Steps(5, FRAME);
    // 500 damage against a health of 100 kills at once, so the corpse is in Dead before the target
    // dies.
    Hit(Body(*corpse), 500.0f);
    ASSERT_EQ(corpse->State(), ZombieLowcostState::Dead);

    target->dead = true;
    // A single frame and not a Tick: the change of target isn't left to the next AI tick.
    h.Step(FRAME);
    EXPECT_EQ(living->State(), ZombieLowcostState::Spawn);
    EXPECT_EQ(living->blackboard()->target.get(), &other);
    EXPECT_EQ(corpse->State(), ZombieLowcostState::Dead);
    EXPECT_GE(StepUntil([&] { return !corpse->gameObject()->activeSelf(); }, 300), 0)
        << "dissolved and taken back by the spawner";
    // The restart ends in Walk although the zombie was spawned FORCE_AGGRESIVE, which sent the
    // hunter of the giving-up test straight to Follow.
    EXPECT_GE(StepUntil([&] { return living->State() == ZombieLowcostState::Walk; }, 50), 0);
}

TEST_F(ZombieLowcostStateTest, AParachutedZombieFallsLandsAndFollowsAtOnceWhateverItsFlags)
{
    engine::GameObject* canopy = engine::GameObject::Create("Parachute");
    auto* parachute = canopy->AddComponent<Vexmoor::Parachute>();
    Vexmoor::SpawnInfo info = spawner->GetSpawnInfo();
    // The spawn place is 6 m up, and the canopy is expected 2 m above the zombie, at a height of
    // 8.
    info.position = {-6, 6, 12};
    // The peaceful flag makes a zombie deaf to shots, so the Follow after landing can't be owed to
    // a noise.
    info.flags = Vexmoor::SpawnInfo::FORCE_PEASEFUL;
    info.parachute = parachute;
    ZombieLowcost* zombie = SpawnWith(info);
    EXPECT_EQ(zombie->State(), ZombieLowcostState::Parachute);
    ExpectNear(canopy->transform()->position(), {-6, 8, 12});
    EXPECT_GE(StepUntil([&] { return zombie->State() == ZombieLowcostState::Follow; }, 400), 0) << "landed";
    EXPECT_LT(zombie->transform()->position().y, 0.5f);
}

} // namespace
