// The standard zombie played through as the game plays it: pooled copies of the sample template, spawned
// on the sample street, chasing the player, biting in reach, hit by body part, losing limbs, dying and
// going back to the pool.

#include "ZombieTestSupport.h"

#include <algorithm>
#include <functional>

#include "game/enemies/ZombieBodyPart.h"
#include "game/enemies/ZombieCharacterJointController.h"

namespace {

using namespace zombietest;

// Looks at the first pool copy before anything has been spawned, so the checks see the copy as the
// pool built it: parked, with its volumes and severed parts made in advance and switched off.
TEST_F(ZombieTest, APooledCopyIsBuiltOnceWithAHitVolumePerBoneItsSeveredPartsAndItsBonesOnTheRagdollLayer)
{
    const std::vector<Zombie*> pool = Pool();
    // The size is asserted rather than expected because the next line takes the front of the
    // vector, which is undefined on an empty one.
    ASSERT_EQ(pool.size(), 7u) << "the wave's max";
    Zombie& zombie = *pool.front();
    EXPECT_FALSE(zombie.gameObject()->activeSelf());
    ZombieBlackboard& board = *zombie.blackboard();
    ASSERT_EQ(board.jointControllers.size(), 11u);
    // A bone's enum value doubles as its index in jointControllers and hitColliders. The fixture's
    // Volume and BonePosition cast the bone straight to an index, so a list in another order would
    // make the other tests hit the wrong limb without notice.
    for (std::size_t b = 0; b < 11; ++b) {
        const Vexmoor::ZombieCharacterJointController& joint = *board.jointControllers[b];
        EXPECT_EQ(static_cast<std::size_t>(joint.Bone()), b);
        EXPECT_EQ(joint.gameObject()->layer(), Vexmoor::LayersAndTags::Layers::RAGDOLL);
        const Vexmoor::IZombieHitCollider& volume = Volume(zombie, static_cast<RagdollBones>(b));
        EXPECT_EQ(volume.Bone(), static_cast<RagdollBones>(b));
        EXPECT_EQ(volume.gameObject()->name(), "Hit Collider");
        EXPECT_EQ(volume.gameObject()->layer(), Vexmoor::LayersAndTags::Layers::ENEMY_COLLIDERS);
        EXPECT_FALSE(volume.gameObject()->activeSelf()) << "parked with its zombie";
    }
    int parts = 0;
    // bodyParts keeps a slot for a bone that cannot be severed and leaves it null, so the slots
    // are counted by content and not by size: 11 bones less the hips and the spine gives 9.
    for (const auto& part : board.bodyParts)
        if (part) {
            ++parts;
            EXPECT_FALSE(part->gameObject()->activeSelf());
        }
    EXPECT_EQ(parts, 9) << "every bone but the hips and the spine";
    EXPECT_EQ(board.bodyParts[static_cast<std::size_t>(RagdollBones::Hips)].get(), nullptr);
}

// Follows one zombie through its states in the order the game reaches them. Each wait starts on
// the frame where the one before it stopped, so a state that came and went early would be missed
// and the wait would run out.
TEST_F(ZombieTest, ASpawnedZombieWalksOffHearsAShotChasesThePlayerOverTheCrateAndBitesInReach)
{
    Zombie* zombie = SpawnZombie({0, 0, 14});
    ASSERT_NE(zombie, nullptr);
    EXPECT_EQ(zombie->State(), ZombieState::Spawn);
    EXPECT_FLOAT_EQ(zombie->Health(), 100.0f);
    // Spawning already hands the zombie its target, yet it only walks about until the noise below.
    // Having a target and chasing it are separate conditions.
    EXPECT_EQ(zombie->blackboard()->target.get(), target);
    EXPECT_TRUE(targets->Contains(zombie));

    // StepUntil answers the number of frames taken, which may be 0, or -1 when the limit runs out,
    // so the test is for 0 or more. Here 50 frames of 0.02 s allow one second.
    EXPECT_GE(StepUntil([&] { return zombie->State() == ZombieState::Walk; }, 50), 0) << "grounded";
    // The zombie spawned 14 m from the player and has walked for a second at most, which should
    // keep it within the 15 × 1 + 0.5 = 15.5 m of the check below. Moving the spawn place further
    // out could put it out of earshot.
    MakeNoise();
    // No frame runs between the broadcast and this check, so the noise has to be taken in during
    // the call. Acting on it may wait for a later frame, hence the 20 frames for Follow.
    EXPECT_TRUE(zombie->blackboard()->isHeardSomething) << "15 m × 1 + 0.5 away at most";
    EXPECT_GE(StepUntil([&] { return zombie->State() == ZombieState::Follow; }, 20), 0);

    // The jump is a passing state that is over before the attack begins, so the predicate notes it
    // on the frames it looks at. Asking for it after the wait would come too late. The limit of
    // 2500 frames is 50 s.
    bool jumped = false;
    const int frames = StepUntil(
        [&] {
            jumped = jumped || zombie->State() == ZombieState::JumpObstacle;
            return zombie->State() == ZombieState::Attack;
        },
        2500);
    EXPECT_GE(frames, 0) << "in reach";
    EXPECT_TRUE(jumped) << "the crate lies across the way";
    EXPECT_EQ(zombie->JumpColliderCount(), 0) << "the collisions come back once past the crate";
    EXPECT_LT(engine::Vector3::Distance(zombie->transform()->position(), target->transform()->position()),
              3.6f);
    // Entering Attack does not deal the damage yet, so the bite gets a wait of its own, up to 4 s.
    EXPECT_GE(StepUntil([&] { return target->bites > 0; }, 200), 0) << "the bite lands at the clip's event";
    // The total is compared with the bites counted and not with a single one, so the check still
    // holds if more than one lands before the wait ends.
    EXPECT_FLOAT_EQ(target->taken, settings->damage * static_cast<float>(target->bites));
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u) << LogText();
    EXPECT_EQ(h.log().Count(engine::LogType::Error), 0u) << LogText();
}

// Places probes around a standing zombie and triggers one bite by hand. No frame runs between
// measuring the zombie's place and the bite, so the distances in the table are the ones the bite
// meets.
TEST_F(ZombieTest, TheBiteStrikesWhatIsAttackableInItsConeWithinReachAndNothingBesideOrBehindIt)
{
    // The place is about 17 m from the player at the origin, and the default rotation faces away
    // from it, so the player cannot take a bite meant for the probes.
    Zombie* zombie = SpawnZombie({-10, 0, 14});
    ASSERT_NE(zombie, nullptr);
    h.Steps(5, FRAME);
    const engine::Transform& body = *zombie->transform();
    const Vector3 p = body.position();
    const Vector3 f = body.forward();
    // Up crossed with forward gives the zombie's right: for a forward of (0, 0, 1) the result is
    // (1, 0, 0).
    const Vector3 side = Vector3::Cross(Vector3::up(), f).normalized();
    const Vector3 chest(0, 0.5f, 0);
    struct Case
    {
        const char* name;
        Vector3 at;
        int layer;
        bool attackable;
        int struck;
    };
    const int part = Vexmoor::LayersAndTags::Layers::ZOMBIE_BODY_PART;
    // The misses differ from the hit by one cause apiece. The wrong layer and the missing
    // attackable stand nearer than the struck probe at 2.5 m, and the ones beside and behind are
    // within that distance too, so only layer, kind or angle can rule them out. The probe at 1.5 m
    // also lies straight before the struck one and must not shield it.
    const Case cases[] = {
        {"ahead", p + f * 2.5f + chest, part, true, 1},
        {"ahead, past the reach", p + f * 5.0f + chest, part, true, 0},
        {"ahead, on a layer the bite does not strike", p + f * 2.0f + side * 0.3f + chest, 0, true, 0},
        {"ahead, not attackable", p + f * 1.5f + chest, part, false, 0},
        {"beside", p + side * 2.0f + chest, part, true, 0},
        {"behind", p - f * 1.0f + chest, part, true, 0},
    };
    // Each attackable probe counts the bites it takes, as the player does.
    std::vector<TestTarget*> probes;
    for (const Case& c : cases) {
        engine::GameObject* object = engine::GameObject::Create(c.name);
        object->SetLayer(c.layer);
        object->transform()->SetPosition(c.at);
        object->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        // A null entry stands for the probe without an attackable, so that probes and cases keep
        // the same indexes.
        probes.push_back(c.attackable ? object->AddComponent<TestTarget>() : nullptr);
    }
    // Called directly, the bite needs neither the Attack state nor its clip, and its results can
    // be read on the next line.
    zombie->OnEnemyAttack();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        if (probes[i] != nullptr) {
            EXPECT_EQ(probes[i]->bites, cases[i].struck) << cases[i].name;
        }
    }
    EXPECT_EQ(target->bites, 0) << "the player is out of reach";
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u) << LogText();
}

// Uses a fresh zombie for each bone, so that one flinch cannot colour the next.
TEST_F(ZombieTest, AHitFlinchesTheZombieTowardsTheSideOfTheStruckBodyPart)
{
    struct Case
    {
        RagdollBones bone;
        ZombieBlackboard::HitType side;
    };
    const Case cases[] = {{RagdollBones::LeftLowerArm, ZombieBlackboard::HitType::Left},
                          {RagdollBones::RightUpperLeg, ZombieBlackboard::HitType::Right},
                          {RagdollBones::Spine, ZombieBlackboard::HitType::Center},
                          {RagdollBones::Head, ZombieBlackboard::HitType::Center}};
    // The zombies stand at x = -8, -4, 0 and 4. Earlier ones stay in play, so SpawnZombie passes
    // over them and hands out another copy; four cases fit in the pool of seven.
    float x = -8.0f;
    for (const Case& c : cases) {
        Zombie* zombie = SpawnZombie({x, 0, 14});
        x += 4.0f;
        h.Steps(15, FRAME);
        auto& volume = Volume(*zombie, c.bone);
        // The blow goes in through the volume of the struck bone, which tells the zombie where it
        // was hit. The gun is named as the aggressor, and the zombie turns to Follow because of
        // it.
        volume.ApplyDamage(Vexmoor::HitDamage(
            5.0f, 0.0f, volume.gameObject()->GetComponent<engine::Collider>(), gun, false));
        EXPECT_EQ(zombie->State(), ZombieState::Hit) << static_cast<int>(c.bone);
        EXPECT_EQ(zombie->GetAnimator()->GetInteger("hit-type"), static_cast<int>(c.side))
            << static_cast<int>(c.bone);
        // A blow that leaves the bone whole costs its plain amount, 100 - 5 = 95, even on the
        // head. The factor of 1.5 in the limb test comes with the loss of the limb.
        EXPECT_FLOAT_EQ(zombie->Health(), 95.0f);
        // Bone health is kept apart from the zombie's own. A forearm with 25 health has a setting
        // of 0.25: 0.25 × 100 - 5 leaves 20. A bone without settings counts as 1000, so 99995
        // remain and ordinary blows will not take it off.
        const ZombieSettings::BoneSettings* limb = settings->GetBoneSettings(c.bone);
        EXPECT_FLOAT_EQ(zombie->blackboard()->bodyHealth[static_cast<std::size_t>(c.bone)],
                        (limb != nullptr ? limb->health : 1000.0f) * 100.0f - 5.0f);
        h.Steps(15, FRAME);
        EXPECT_EQ(zombie->State(), ZombieState::Follow) << "the next tick runs at the striker";
    }
}

} // namespace

namespace {

using namespace zombietest;

// Takes off a forearm, then the upper arm above it, then a shin. The order matters: the second
// loss is checked against a limb whose lower half has already gone.
TEST_F(ZombieTest, ALimbShotOffIsSeveredAsAPartAndLostFromTheBodyAndALegMakesTheZombieCrawlOnAfterItGetsUp)
{
    Zombie* zombie = SpawnZombie({6, 0, 4}, Quaternion::Euler(0, 180, 0));
    h.Steps(15, FRAME);
    ZombieBlackboard& board = *zombie->blackboard();
    auto hit = [&](RagdollBones bone, float damage) {
        auto& volume = Volume(*zombie, bone);
        volume.ApplyDamage(Vexmoor::HitDamage(
            damage, 0.0f, volume.gameObject()->GetComponent<engine::Collider>(), gun, false));
    };
    auto part = [&](RagdollBones bone) { return board.bodyParts[static_cast<std::size_t>(bone)].get(); };
    auto joint = [&](RagdollBones bone) {
        return board.jointControllers[static_cast<std::size_t>(bone)].get();
    };

    // The forearm's 25 health go with a blow of 30, which hits the zombie for 30 × 1.5.
    hit(RagdollBones::LeftLowerArm, 30.0f);
    // This leaves 55, enough for the zombie to survive and lose the next limb.
    EXPECT_FLOAT_EQ(zombie->Health(), 100.0f - 45.0f);
    EXPECT_FALSE(Volume(*zombie, RagdollBones::LeftLowerArm).gameObject()->activeSelf());
    EXPECT_TRUE(joint(RagdollBones::LeftLowerArm)->IsDead());
    // A lost limb stays in the skeleton with its bone shrunk to BONE_SCALE, and whatever hangs
    // below it shrinks along. The upper arm must therefore still be at full scale here.
    ExpectNear(joint(RagdollBones::LeftLowerArm)->transform()->localScale(),
               Vexmoor::ZombieCharacterJointController::BONE_SCALE, 1e-6f);
    ExpectNear(joint(RagdollBones::LeftUpperArm)->transform()->localScale(), Vector3::one());
    ASSERT_NE(part(RagdollBones::LeftLowerArm), nullptr);
    EXPECT_TRUE(part(RagdollBones::LeftLowerArm)->gameObject()->activeSelf()) << "thrown";
    EXPECT_FALSE(part(RagdollBones::LeftLowerArm)->GetRigidbody()->isKinematic()) << "pushed";
    EXPECT_EQ(zombie->State(), ZombieState::Hit);

    // The upper arm goes too, but its part is not thrown: it would fly with a forearm already gone.
    hit(RagdollBones::LeftUpperArm, 30.0f);
    EXPECT_FALSE(Volume(*zombie, RagdollBones::LeftUpperArm).gameObject()->activeSelf());
    EXPECT_TRUE(joint(RagdollBones::LeftUpperArm)->IsDead());
    EXPECT_FALSE(part(RagdollBones::LeftUpperArm)->gameObject()->activeSelf());
    EXPECT_FALSE(zombie->IsDead());

    // A shin makes it fall and crawl on.
    zombie->blackboard()->health = 100.0f;
    // At the forearm's rate of 45 a blow, the two arm blows use up 90 of the 100 health. Without
    // the refill above, this third one would kill the zombie instead of making it crawl.
    hit(RagdollBones::RightLowerLeg, 30.0f);
    EXPECT_TRUE(zombie->IsCrawl());
    EXPECT_TRUE(zombie->GetAnimator()->GetBool("crawl"));
    EXPECT_TRUE(zombie->IsRagdollEnabled());
    EXPECT_EQ(zombie->State(), ZombieState::Ragdoll);
    EXPECT_TRUE(part(RagdollBones::RightLowerLeg)->gameObject()->activeSelf());
    EXPECT_GE(StepUntil([&] { return zombie->State() == ZombieState::WaitRagdoll; }, 500), 0) << "at rest";
    EXPECT_GE(StepUntil([&] { return zombie->State() == ZombieState::SwitchToAnimation; }, 100), 0)
        << "gets up";
    EXPECT_FALSE(zombie->IsRagdollEnabled());
    // How the body comes to rest is up to the physics, so either way of getting up is accepted.
    const std::int32_t getUp = zombie->GetAnimator()->GetCurrentAnimatorStateInfo(0).fullPathHash;
    EXPECT_TRUE(getUp == ZombieBlackboard::AnimatorStates::GET_UP_ROLL ||
                getUp == ZombieBlackboard::AnimatorStates::MOVE_CRAWL)
        << "a crawler rolls up from its back or crawls on from its belly";
    EXPECT_GE(StepUntil([&] { return zombie->State() == ZombieState::CrawlFollow; }, 200), 0);
    // While the blend from ragdoll to animation runs, this flag is set and root motion is held
    // off. Both must be back by the time it crawls, or the animator would not carry it forward.
    EXPECT_FALSE(board.isTransitionToAnimator);
    EXPECT_TRUE(board.isRootMotion);
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u) << LogText();
}

TEST_F(ZombieTest,
       AHeadshotKillCreditsOneHeadshotMakesOneKillReportDropsOnceAndTheCorpseDissolvesBackIntoThePool)
{
    // A chance of 100 makes the drop certain, so the count of at least 1 below does not hang on
    // luck.
    level->drops.probavility = 100.0f;
    // This local hides the fixture's counter of the same name, and the listener below counts into
    // the local.
    int killEnemy = 0;
    const engine::EventToken token = Vexmoor::Hermes::AddListener(Vexmoor::HermesEvent::KillEnemy,
                                                                  Vexmoor::Callback<>([&] { ++killEnemy; }));
    Zombie* zombie = SpawnZombie({0, 0, 6}, Quaternion::Euler(0, 180, 0));
    int deaths = 0;
    zombie->OnDead.Add([&](Vexmoor::IMortal&) { ++deaths; });
    h.Steps(15, FRAME);
    // The pose is recorded while the zombie is alive and whole, before the head shrinks and the
    // ragdoll moves the bones. It is the measure for the copy's next life at the end of the test.
    std::vector<std::pair<Vector3, Quaternion>> authored;
    for (const auto& joint : zombie->blackboard()->jointControllers)
        authored.emplace_back(joint->transform()->localPosition(), joint->transform()->localRotation());

    const Vector3 head = Volume(*zombie, RagdollBones::Head).transform()->TransformPoint({0, 0.1f, 0});
    // The bullet's 40 is less than the 100 health the zombie spawned with, yet it kills, because
    // the head comes off.
    ASSERT_TRUE(Shoot(head, 40.0f));
    ZombieBlackboard& board = *zombie->blackboard();
    EXPECT_TRUE(zombie->IsDead());
    EXPECT_TRUE(board.isHeadshot);
    EXPECT_TRUE(board.isDead) << "the kill report ran";
    EXPECT_EQ(zombie->State(), ZombieState::Headshot);
    EXPECT_FALSE(Volume(*zombie, RagdollBones::Head).gameObject()->activeSelf());
    // The neck goes with the head.
    ExpectNear(board.jointControllers[0]->transform()->parent()->localScale(),
               Vexmoor::ZombieCharacterJointController::BONE_SCALE, 1e-6f);
    EXPECT_EQ(blood->QueuedCount(), static_cast<std::size_t>(settings->headshotBloodSplatterResolution));
    // This is a reference to the live record, so the checks after the second shot read the current
    // numbers.
    const Vexmoor::Scoreboard::Stats& stats = level->scoreboard->stats();
    EXPECT_EQ(stats.kills, 1);
    EXPECT_EQ(stats.headshots, 1);
    EXPECT_EQ(HeadshotsOfTheGun(), 1)
        << "one headshot for the weapon, not one at the loss and one at the kill";
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(killEnemy, 1);
    EXPECT_FALSE(targets->Contains(zombie));
    // The drops are rolled and thrown at the death.
    EXPECT_TRUE(zombie->IsDropDecided());
    const int drops = Drops(*zombie).drops;
    EXPECT_GE(drops, 1);
    EXPECT_LE(drops, 3);

    // OnDead and KillEnemy were already counted before this step, while the weapon's kill message
    // is queued until the frame ends.
    h.Step(FRAME);
    ASSERT_EQ(killMessages.size(), 1u) << "delivered at the end of the frame";
    EXPECT_EQ(killMessages[0].get(), gun);
    EXPECT_EQ(Drops(*zombie).drops, drops);

    // The corpse under fire falls at once, with no second report and no second drop.
    zombie->DropItems();
    // The head's volume is off by now, so the shot aims at the spine. DropItems was called by hand
    // just before, and the drop count below must not move for that either.
    ASSERT_TRUE(Shoot(BonePosition(*zombie, RagdollBones::Spine), 40.0f));
    EXPECT_TRUE(zombie->IsRagdollEnabled());
    EXPECT_EQ(zombie->State(), ZombieState::Dead);
    // The step gives a second kill message, had one been queued, the time to arrive and be
    // counted.
    h.Step(FRAME);
    EXPECT_EQ(stats.kills, 1);
    EXPECT_EQ(HeadshotsOfTheGun(), 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(killEnemy, 1);
    EXPECT_EQ(killMessages.size(), 1u);
    EXPECT_EQ(Drops(*zombie).drops, drops);

    // 3.5 s are 175 frames of 0.02 s, so a limit of 200 leaves a little room.
    EXPECT_GE(StepUntil([&] { return zombie->IsDissolving(); }, 200), 0) << "3.5 s dead";
    for (std::size_t b = 0; b < 11; ++b)
        EXPECT_FALSE(Volume(*zombie, static_cast<RagdollBones>(b)).gameObject()->activeSelf());
    EXPECT_GE(StepUntil([&] { return !zombie->gameObject()->activeSelf(); }, 30), 0)
        << "dissolved and recycled";
    // The material keeps its dissolved value while the copy lies in the pool; it is the next spawn
    // that sets it back to 0.
    EXPECT_GT(zombie->BodyMaterial()->GetFloat(Vexmoor::Zombie::SHADER_DISSOLVER_ID), 1.0f);
    EXPECT_EQ(spawner->GetRemoveCount(), 0);

    // The next life starts in the authored pose, not in the corpse's: its volumes stand where shots go.
    ASSERT_EQ(SpawnZombie({3, 0, 6}), zombie);
    for (std::size_t b = 0; b < 11; ++b) {
        const engine::Transform& bone = *board.jointControllers[b]->transform();
        ExpectNear(bone.localPosition(), authored[b].first, 1e-4f);
        EXPECT_LT(Quaternion::Angle(bone.localRotation(), authored[b].second), 0.01f) << b;
    }
    EXPECT_GT(Volume(*zombie, RagdollBones::Head).transform()->position().y, 1.5f);
    // The listener holds references to this test's locals, and the event table is global, so it
    // has to be removed before they go out of scope.
    Vexmoor::Hermes::RemoveListener(Vexmoor::HermesEvent::KillEnemy, token);
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u) << LogText();
}

// Ends a zombie's life at an awkward moment, spawns the same copy again and checks that nothing
// has carried over. The lives run one after another on that one copy, so leftovers of an earlier
// one would show up later as well.
TEST_F(ZombieTest, ACopyBackFromThePoolSpawnsAgainWholeAndClean)
{
    auto hit = [this](Zombie& zombie, RagdollBones bone, float damage) {
        auto& volume = Volume(zombie, bone);
        volume.ApplyDamage(Vexmoor::HitDamage(
            damage, 0.0f, volume.gameObject()->GetComponent<engine::Collider>(), gun, false));
    };
    struct Life
    {
        const char* name;
        Vector3 at;
        int flags;
        // Lives hard and leaves the pool's copy inactive.
        std::function<void(Zombie&)> live;
    };
    const Life lives[] = {
        {"an arm and a leg shot off, gone in the middle of the ragdoll's push",
         {0, 0, 6},
         0,
         [&](Zombie& zombie) {
             h.Steps(15, FRAME);
             hit(zombie, RagdollBones::RightLowerArm, 30.0f);
             hit(zombie, RagdollBones::LeftUpperLeg, 30.0f);
             // A failed ASSERT in here leaves only this lambda, not the test. The copy is then
             // still active, and the check after the call to live stops the test.
             ASSERT_TRUE(zombie.IsCrawl());
             ASSERT_TRUE(zombie.IsPushActive());
             spawner->Remove(&zombie, true);
             EXPECT_FALSE(zombie.IsPushActive()) << "the push routine ended with the object";
             EXPECT_EQ(zombie.ActiveTimerCount(), 0);
         }},
        {"a shin shot off, blown apart in the middle of its get-up and recycled by the spawner",
         {0, 0, 6},
         0,
         [&](Zombie& zombie) {
             h.Steps(15, FRAME);
             hit(zombie, RagdollBones::RightLowerLeg, 30.0f);
             // The single wait of up to 14 s covers both the fall and the rest on the ground.
             ASSERT_GE(StepUntil([&] { return zombie.State() == ZombieState::SwitchToAnimation; }, 700), 0);
             ASSERT_TRUE(zombie.blackboard()->isTransitionToAnimator);
             ASSERT_FALSE(zombie.blackboard()->isRootMotion) << "the blend holds root motion off";
             TestDamage blow(1.0f, gun);
             // The amount of 1 could not kill by itself, so it is the brutality flag that blows
             // the zombie apart.
             blow.brutality = true;
             Volume(zombie, RagdollBones::Spine).ApplyDamage(blow);
             h.Step(FRAME);
         }},
        {"dropped from a height and blown apart before it lands",
         {-6, 6, 6},
         0,
         [&](Zombie& zombie) {
             // Three frames are 0.06 s, in which a free fall covers about 2 cm of the 6 m, so the
             // zombie is surely still in the air.
             h.Steps(3, FRAME);
             ASSERT_EQ(zombie.GetFallingState(), Vexmoor::FallingState::Falling);
             TestDamage blow(1.0f, gun);
             blow.brutality = true;
             Volume(zombie, RagdollBones::Spine).ApplyDamage(blow);
             h.Step(FRAME);
         }},
        {"chasing and biting the player, taken by a zombie door",
         {0, 0, 3},
         Vexmoor::SpawnInfo::FORCE_AGGRESIVE,
         [&](Zombie& zombie) {
             ASSERT_GE(StepUntil([&] { return zombie.State() == ZombieState::Attack; }, 300), 0);
             ASSERT_GE(StepUntil([&] { return target->bites > 0; }, 200), 0);
             spawner->Remove(&zombie, true);
         }},
    };
    for (const Life& life : lives) {
        SCOPED_TRACE(life.name);
        Zombie* zombie = SpawnZombie(life.at, Quaternion::Euler(0, 180, 0), life.flags);
        ASSERT_NE(zombie, nullptr);
        life.live(*zombie);
        ASSERT_FALSE(zombie->gameObject()->activeSelf());

        // The checks that follow run before any further frame, so they see what Spawn itself
        // resets and not what a later frame happens to put right.
        ASSERT_EQ(SpawnZombie({3, 0, 6}), zombie) << "the first free copy";
        ZombieBlackboard& board = *zombie->blackboard();
        EXPECT_EQ(zombie->State(), ZombieState::Spawn);
        EXPECT_FLOAT_EQ(zombie->Health(), 100.0f);
        EXPECT_FALSE(zombie->IsCrawl());
        EXPECT_FALSE(zombie->IsRagdollEnabled());
        EXPECT_FALSE(board.isDead);
        EXPECT_FALSE(board.isHitEnable);
        EXPECT_FLOAT_EQ(board.hitDamage, 0.0f);
        EXPECT_EQ(zombie->ActiveTimerCount(), 0);
        EXPECT_FALSE(zombie->IsDropDecided());
        EXPECT_TRUE(board.isRootMotion) << "its speed comes from the animator again";
        EXPECT_TRUE(board.isControlerMoveEnable);
        // Spawning gives the blackboard its target, but navigation must start with none, even
        // after a life that ended in a chase.
        EXPECT_EQ(zombie->Navigation()->Target(), nullptr);
        EXPECT_EQ(zombie->GetFallingState(), Vexmoor::FallingState::Grounded);
        for (std::size_t b = 0; b < 11; ++b) {
            const auto bone = static_cast<RagdollBones>(b);
            // A volume has two switches, its object and its component. The losses and the
            // dissolving turn the object off, and a volume with either switch off would let shots
            // through.
            EXPECT_TRUE(Volume(*zombie, bone).gameObject()->activeSelf()) << b;
            EXPECT_TRUE(Volume(*zombie, bone).enabled()) << b;
            EXPECT_FALSE(board.jointControllers[b]->IsDead()) << b;
            EXPECT_FALSE(board.jointControllers[b]->enabled()) << "parked " << b;
            ExpectNear(board.jointControllers[b]->transform()->localScale(), Vector3::one());
        }
        EXPECT_TRUE(zombie->BodyRenderer()->enabled());
        EXPECT_FLOAT_EQ(zombie->BodyMaterial()->GetFloat(Vexmoor::Zombie::SHADER_DISSOLVER_ID), 0.0f);
        EXPECT_EQ(zombie->BodyRenderer()->sharedMaterial(), zombie->BodyMaterial());
        engine::Animator& animator = *zombie->GetAnimator();
        EXPECT_TRUE(animator.enabled());
        EXPECT_FLOAT_EQ(animator.speed(), 1.0f);
        // Every parameter is at its default but those the spawn sets: gait variants, speeds, offset.
        ExpectAnimatorAtDefaultsButTheSpawnsOwn(animator);
        EXPECT_TRUE(targets->Contains(zombie));
        // Reaching Walk shows that the states really run again, beyond the fields being reset. The
        // crawl flag is asked for once more afterwards, in case a leftover raises it during these
        // frames.
        EXPECT_GE(StepUntil([&] { return zombie->State() == ZombieState::Walk; }, 50), 0)
            << "and off it goes";
        EXPECT_FALSE(zombie->IsCrawl());
        // Going back to the pool makes this copy the first free one again. Left active, it would
        // be skipped and the next life would start on another copy.
        spawner->Remove(zombie, true);
    }
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u) << LogText();
}

} // namespace
