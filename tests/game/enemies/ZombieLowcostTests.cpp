// The low-cost zombie played through as the game plays it: pooled copies of the sample template, spawned on
// the sample street, chasing the player over the crate's off-mesh link, biting in reach, and back in the
// pool whole and clean.

#include "ZombieLowcostTestSupport.h"

#include <algorithm>
#include <functional>

#include "game/enemies/ZombieCharacterJointController.h"

namespace {

using namespace zombietest;

TEST_F(ZombieLowcostTest, APooledCopyIsBuiltOnceWithItsHeadAndBodyVolumesAndItsFlightBodyParked)
{
    const std::vector<ZombieLowcost*> pool = Pool();
    // An ASSERT, because front() below needs a pool that isn't empty.
    ASSERT_EQ(pool.size(), 7u) << "the wave's max";
    ZombieLowcost& zombie = *pool.front();
    EXPECT_FALSE(zombie.gameObject()->activeSelf());
    for (Vexmoor::IZombieHitCollider* volume : {&Head(zombie), &Body(zombie)}) {
        EXPECT_EQ(volume->gameObject()->name(), "Hit Collider");
        EXPECT_EQ(volume->gameObject()->layer(), Vexmoor::LayersAndTags::Layers::ENEMY_COLLIDERS);
        // With no parent the volumes don't go inactive along with the zombie, so they have to be
        // switched off themselves. One left on would stay in the world as a hit volume without a
        // zombie.
        EXPECT_FALSE(volume->gameObject()->activeSelf()) << "parked with its zombie";
        EXPECT_EQ(volume->transform()->parent(), nullptr) << "outside the zombie's hierarchy";
    }
    EXPECT_EQ(Head(zombie).Bone(), RagdollBones::Head);
    EXPECT_EQ(Body(zombie).Bone(), RagdollBones::Hips);
    // Stops the test before the flight body is dereferenced.
    ASSERT_NE(zombie.FlightBody(), nullptr);
    // Gravity, collision detection and the collider are all off while the body is parked. The
    // pooling test below expects the same three after a respawn.
    EXPECT_FALSE(zombie.FlightBody()->useGravity());
    EXPECT_FALSE(zombie.FlightBody()->detectCollisions());
    EXPECT_FALSE(zombie.FlightCollider()->enabled());
}

TEST_F(ZombieLowcostTest, ASpawnedZombieHearsTheShotsChasesThePlayerOverTheBarricadeByALinkAndBitesInReach)
{
    // 19 m from the player, beyond the 10 m at which following gives up, so it takes repeated
    // noise to bring the zombie in.
    ZombieLowcost* zombie = Spawn({0, 0, 12});
    ASSERT_NE(zombie, nullptr);
    EXPECT_EQ(zombie->State(), ZombieLowcostState::Spawn);
    EXPECT_FLOAT_EQ(zombie->Health(), 100.0f);
    // 0.3 of the settings' 100 health.
    EXPECT_FLOAT_EQ(zombie->blackboard()->headHealth, 30.0f) << "the head's share of the health";
    EXPECT_EQ(zombie->blackboard()->target.get(), target);
    EXPECT_TRUE(targets->Contains(zombie));
    // Counters and not flags, so that a second crossing or a link left twice fails the checks for
    // exactly 1.
    int linksTaken = 0;
    int linksLeft = 0;
    zombie->Navigation()->OnBeginLink().Add([&](const engine::NavMeshLinkData&) { ++linksTaken; });
    zombie->Navigation()->OnEndLink().Add([&] { ++linksLeft; });
    EXPECT_GE(StepUntil([&] { return zombie->State() == ZombieLowcostState::Walk; }, 50), 0) << "grounded";

    // The player shoots twice a second; beyond the stop-view distance the zombie walks on towards him.
    bool jumped = false;
    int frame = 0;
    const int frames = StepUntil(
        [&] {
            // 25 frames of 0.02 s are half a second, and the count starts at 0, so the first shot
            // falls on the first check.
            if (frame++ % 25 == 0) MakeNoise();
            // The jump is over long before the condition is met, so it is remembered here while
            // the frames go by.
            jumped = jumped || zombie->State() == ZombieLowcostState::JumpObstacle;
            return zombie->State() == ZombieLowcostState::Attack &&
                   engine::Vector3::Distance(zombie->transform()->position(),
                                             target->transform()->position()) < 3.6f;
        },
        2500);
    EXPECT_GE(frames, 0) << "in reach";
    EXPECT_TRUE(jumped) << "the barricade lies across the way";
    EXPECT_EQ(linksTaken, 1) << "the path crosses the barricade by a link";
    EXPECT_EQ(linksLeft, 1);
    EXPECT_LT(zombie->transform()->position().z, 2.0f);
    EXPECT_FALSE(engine::Physics::GetIgnoreCollision(*zombie->Controller()->Collider(), *BarricadeCrates()))
        << "the contacts are back once past the barricade";
    EXPECT_GE(StepUntil([&] { return target->bites > 0; }, 200), 0) << "the bite lands at the clip's event";
    // Stated per bite, since more than one may have landed by now. Each has to deal the full
    // damage, no more and no less.
    EXPECT_FLOAT_EQ(target->taken, settings->damage * static_cast<float>(target->bites));
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u) << LogText();
    EXPECT_EQ(h.log().Count(engine::LogType::Error), 0u) << LogText();
}

TEST_F(ZombieLowcostTest, ACopyBackFromThePoolSpawnsAgainWholeAndClean)
{
    // Set ahead of the spawns because the last life needs the hit window: without it isHitEnable
    // wouldn't be expected to turn on.
    settings->hitSettings.enabled = true;
    struct Life
    {
        const char* name;
        Vector3 at;
        int flags;
        // Lives hard and leaves the pool's copy inactive.
        std::function<void(ZombieLowcost&)> live;
    };
    // Each life leaves different state behind: a flight under way, a missing head and a dissolved
    // skin, ignored contacts, or an open hit window. The same list of checks then runs after each,
    // so a new field that needs a reset belongs in that list.
    const Life lives[] = {
        {"knocked off its feet, taken back by a zombie door in the middle of its flight",
         {-6, 0, 14},
         0,
         [&](ZombieLowcost& zombie) {
             // 0.3 s, enough for the first AI tick to have passed before the blow.
             h.Steps(15, FRAME);
             TestDamage push(60.0f, gun);
             push.ragdoll = true;
             push.force = Vexmoor::Force(4000.0f, Vector3::back(), engine::ForceMode::Impulse, false);
             Body(zombie).ApplyDamage(push);
             ASSERT_EQ(zombie.State(), ZombieLowcostState::Ragdoll);
             // The hit switches the state at once but leaves the force pending. It takes the next
             // frame to make the zombie fly, and only then does Remove catch it with gravity on.
             ASSERT_TRUE(zombie.IsForcePending());
             h.Step(FRAME);
             ASSERT_TRUE(zombie.IsFlying());
             ASSERT_TRUE(zombie.FlightBody()->useGravity());
             spawner->Remove(&zombie, true);
         }},
        {"its head shot off, dissolved and recycled by the spawner",
         {3, 0, 1},
         0,
         [&](ZombieLowcost& zombie) {
             h.Steps(15, FRAME);
             // 60 is more than the head's 30 but less than the zombie's 100, so it is the head's
             // own health that runs out.
             Hit(Head(zombie), 60.0f);
             ASSERT_TRUE(zombie.blackboard()->isHeadshot);
             // Nothing calls Remove in this life. The copy has to go inactive by itself within 400
             // frames, which is 8 s.
             ASSERT_GE(StepUntil([&] { return !zombie.gameObject()->activeSelf(); }, 400), 0);
         }},
        {"jumping the barricade, taken back by a zombie door with the crates' contacts ignored",
         {0, 0, 6.5f},
         Vexmoor::SpawnInfo::FORCE_AGGRESIVE,
         [&](ZombieLowcost& zombie) {
             ASSERT_GE(StepUntil([&] { return zombie.State() == ZombieLowcostState::JumpObstacle; }, 300), 0);
             // Confirms that the contacts really are ignored at this moment. Otherwise the check
             // after the deactivation would pass without proving anything.
             ASSERT_TRUE(
                 engine::Physics::GetIgnoreCollision(*zombie.Controller()->Collider(), *BarricadeCrates()));
             spawner->Remove(&zombie, true);
         }},
        {"hit within the hit window while biting, then blown apart",
         {0, 0, -4},
         Vexmoor::SpawnInfo::FORCE_AGGRESIVE,
         [&](ZombieLowcost& zombie) {
             ASSERT_GE(StepUntil([&] { return target->bites > 0; }, 400), 0);
             Hit(Body(zombie), 5.0f);
             ASSERT_TRUE(zombie.blackboard()->isHitEnable);
             TestDamage blow(1.0f, gun);
             // The two hits add up to 6 damage out of 100, so it is the brutality flag and not the
             // health that ends this life.
             blow.brutality = true;
             Body(zombie).ApplyDamage(blow);
             ASSERT_TRUE(zombie.RedyToRemove());
             // The blow only marks the zombie for removal, and the next frame takes it away.
             h.Step(FRAME);
         }},
    };
    for (const Life& life : lives) {
        SCOPED_TRACE(life.name);
        ZombieLowcost* zombie = Spawn(life.at, Quaternion::Euler(0, 180, 0), life.flags);
        ASSERT_NE(zombie, nullptr);
        life.live(*zombie);
        // A failed ASSERT inside a life returns from its lambda and not from the test. If that
        // leaves the zombie active, this check stops the test here.
        ASSERT_FALSE(zombie->gameObject()->activeSelf());
        EXPECT_FALSE(
            engine::Physics::GetIgnoreCollision(*zombie->Controller()->Collider(), *BarricadeCrates()))
            << "the crates' contacts are back with the deactivation";

        // The checks below mean something only for the copy that has just been used. All copies
        // are free at this point, so the first one is handed out again.
        ASSERT_EQ(Spawn({3, 0, 12}), zombie) << "the first free copy";
        ZombieLowcostBalckboard& board = *zombie->blackboard();
        EXPECT_EQ(zombie->State(), ZombieLowcostState::Spawn);
        EXPECT_FLOAT_EQ(zombie->Health(), 100.0f);
        EXPECT_FLOAT_EQ(board.headHealth, 30.0f);
        EXPECT_FALSE(board.isDead);
        EXPECT_FALSE(board.isHeadshot);
        EXPECT_FALSE(board.isExplosion);
        EXPECT_FALSE(board.isHitEnable);
        EXPECT_FLOAT_EQ(board.hitDamage, 0.0f);
        EXPECT_FALSE(board.isAttack);
        EXPECT_FALSE(board.isOverrideRotation);
        EXPECT_TRUE(board.isRotationEnabled);
        // A timer left from the earlier life would go off in the middle of this one.
        EXPECT_EQ(zombie->ActiveTimerCount(), 0);
        EXPECT_FALSE(zombie->IsDropDecided());
        EXPECT_FALSE(zombie->IsFlying());
        EXPECT_FALSE(zombie->IsForcePending());
        EXPECT_EQ(zombie->ObstacleID(), -1);
        EXPECT_FALSE(zombie->IsDissolving());
        // The flight's body is parked, the motor carries the zombie again.
        engine::Rigidbody& flight = *zombie->FlightBody();
        EXPECT_FALSE(flight.useGravity());
        EXPECT_FALSE(flight.detectCollisions());
        EXPECT_FALSE(engine::HasFlag(flight.constraints(), engine::RigidbodyConstraints::FreezeRotationY));
        ExpectNear(flight.velocity(), Vector3::zero());
        EXPECT_FALSE(zombie->FlightCollider()->enabled());
        EXPECT_TRUE(zombie->Controller()->enabled());
        // Head and body whole again.
        ExpectNear(zombie->HeadBone()->localScale(), Vector3::one());
        EXPECT_FALSE(zombie->HeadParticle()->gameObject()->activeSelf());
        for (Vexmoor::IZombieHitCollider* volume : {&Head(*zombie), &Body(*zombie)}) {
            EXPECT_TRUE(volume->gameObject()->activeSelf());
            EXPECT_TRUE(volume->enabled());
        }
        EXPECT_TRUE(zombie->BodyRenderer()->enabled());
        // Above 0 the new zombie would start out partly dissolved, as the headshot life left it.
        EXPECT_FLOAT_EQ(zombie->BodyMaterial()->GetFloat(ZombieLowcost::SHADER_DISSOLVER_ID), 0.0f);
        EXPECT_EQ(zombie->Navigation()->Target(), nullptr);
        EXPECT_EQ(zombie->GetFallingState(), Vexmoor::FallingState::Grounded);
        // Every animator parameter is at its default but those the spawn sets: gait variants, speeds, offset.
        engine::Animator& animator = *zombie->GetAnimator();
        EXPECT_TRUE(animator.enabled());
        ExpectAnimatorAtDefaultsButTheSpawnsOwn(animator);
        EXPECT_TRUE(targets->Contains(zombie));
        // Shows that the state machine runs as well, and not merely that the fields look right.
        EXPECT_GE(StepUntil([&] { return zombie->State() == ZombieLowcostState::Walk; }, 50), 0)
            << "and off it goes";
        // Frees the copy again, so that the next life and its respawn both get this same one.
        spawner->Remove(zombie, true);
    }
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u) << LogText();
}

TEST_F(ZombieLowcostTest, OnlyTheHeadHasABoneRecordAndTheLoaderNamesAMissingHeadOrSkin)
{
    ASSERT_TRUE(settings->head.has_value()) << "the sample's head record";
    EXPECT_FLOAT_EQ(settings->head->health, 0.3f);
    // Compares addresses: the lookup has to return the record held in the settings, not a copy of
    // it. The other bones have no record and give null.
    EXPECT_EQ(settings->GetBoneSettings(RagdollBones::Head), &*settings->head);
    for (RagdollBones bone : {RagdollBones::Hips, RagdollBones::Spine, RagdollBones::LeftLowerLeg})
        EXPECT_EQ(settings->GetBoneSettings(bone), nullptr);

    ZombieLowcostSettings authored;
    // The path is set by hand because this object wasn't loaded from a file, and the error is
    // expected to report it.
    authored.SetAssetPath("settings/enemies/Bad.asset.json");
    engine::Material skin;
    struct Case
    {
        const char* name;
        std::function<void(ZombieLowcostSettings&)> spoil;
        const char* field;
    };
    const Case cases[] = {
        {"no skin", [](ZombieLowcostSettings& s) { s.material.clear(); }, "material"},
        {"an empty skin", [](ZombieLowcostSettings& s) { s.material.emplace_back(nullptr); }, "material[1]"},
        {"no health", [](ZombieLowcostSettings& s) { s.health = 0.0f; }, "health"},
        {"no head", [](ZombieLowcostSettings& s) { s.head.reset(); }, "head"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The one object serves all the cases, so what the last one spoiled is put right first.
        // The load that must not throw then proves that the error comes from this case's change
        // alone.
        authored.material = {&skin};
        authored.health = 100.0f;
        authored.head = Vexmoor::BaseZombieSettings::BoneSettings{};
        ASSERT_NO_THROW(authored.OnAfterLoad());
        c.spoil(authored);
        try {
            authored.OnAfterLoad();
            // Reached only when the spoiled settings load without an exception.
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentException& error) {
            EXPECT_EQ(error.file(), "settings/enemies/Bad.asset.json");
            EXPECT_EQ(error.field(), c.field);
        }
    }
}

} // namespace
