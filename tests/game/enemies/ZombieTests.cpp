// The standard zombie played through as the game plays it: pooled copies of the sample template, spawned
// on the sample street, chasing the player, biting in reach, hit by body part, losing limbs, dying and
// going back to the pool.

#include "ZombieTestSupport.h"

#include "game/enemies/ZombieBodyPart.h"
#include "game/enemies/ZombieCharacterJointController.h"

namespace {

using namespace zombietest;

TEST_F(ZombieTest, APooledCopyIsBuiltOnceWithAHitVolumePerBoneItsSeveredPartsAndItsBonesOnTheRagdollLayer)
{
    const std::vector<Zombie*> pool = Pool();
    ASSERT_EQ(pool.size(), 7u) << "the wave's max";
    Zombie& zombie = *pool.front();
    EXPECT_FALSE(zombie.gameObject()->activeSelf());
    ZombieBlackboard& board = *zombie.blackboard();
    ASSERT_EQ(board.jointControllers.size(), 11u);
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
    for (const auto& part : board.bodyParts)
        if (part) {
            ++parts;
            EXPECT_FALSE(part->gameObject()->activeSelf());
        }
    EXPECT_EQ(parts, 9) << "every bone but the hips and the spine";
    EXPECT_EQ(board.bodyParts[static_cast<std::size_t>(RagdollBones::Hips)].get(), nullptr);
}

TEST_F(ZombieTest, ASpawnedZombieWalksOffHearsAShotChasesThePlayerOverTheCrateAndBitesInReach)
{
    Zombie* zombie = SpawnZombie({0, 0, 14});
    ASSERT_NE(zombie, nullptr);
    EXPECT_EQ(zombie->State(), ZombieState::Spawn);
    EXPECT_FLOAT_EQ(zombie->Health(), 100.0f);
    EXPECT_EQ(zombie->blackboard()->target.get(), target);
    EXPECT_TRUE(targets->Contains(zombie));

    EXPECT_GE(StepUntil([&] { return zombie->State() == ZombieState::Walk; }, 50), 0) << "grounded";
    MakeNoise();
    EXPECT_TRUE(zombie->blackboard()->isHeardSomething) << "15 m × 1 + 0.5 away at most";
    EXPECT_GE(StepUntil([&] { return zombie->State() == ZombieState::Follow; }, 20), 0);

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
    EXPECT_GE(StepUntil([&] { return target->bites > 0; }, 200), 0) << "the bite lands at the clip's event";
    EXPECT_FLOAT_EQ(target->taken, settings->damage * static_cast<float>(target->bites));
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u) << LogText();
    EXPECT_EQ(h.log().Count(engine::LogType::Error), 0u) << LogText();
}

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
    float x = -8.0f;
    for (const Case& c : cases) {
        Zombie* zombie = SpawnZombie({x, 0, 14});
        x += 4.0f;
        h.Steps(15, FRAME);
        auto& volume = Volume(*zombie, c.bone);
        volume.ApplyDamage(Vexmoor::HitDamage(
            5.0f, 0.0f, volume.gameObject()->GetComponent<engine::Collider>(), gun, false));
        EXPECT_EQ(zombie->State(), ZombieState::Hit) << static_cast<int>(c.bone);
        EXPECT_EQ(zombie->GetAnimator()->GetInteger("hit-type"), static_cast<int>(c.side))
            << static_cast<int>(c.bone);
        EXPECT_FLOAT_EQ(zombie->Health(), 95.0f);
        const ZombieSettings::BoneSettings* limb = settings->GetBoneSettings(c.bone);
        EXPECT_FLOAT_EQ(zombie->blackboard()->bodyHealth[static_cast<std::size_t>(c.bone)],
                        (limb != nullptr ? limb->health : 1000.0f) * 100.0f - 5.0f);
        h.Steps(15, FRAME);
        EXPECT_EQ(zombie->State(), ZombieState::Follow) << "the next tick runs at the striker";
    }
}

} // namespace
