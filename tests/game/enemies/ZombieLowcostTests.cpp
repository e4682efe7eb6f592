// The low-cost zombie played through as the game plays it: pooled copies of the sample template, spawned on
// the sample street, chasing the player over the crate's off-mesh link, biting in reach, and back in the
// pool whole and clean.

#include "ZombieLowcostTestSupport.h"

namespace {

using namespace zombietest;

TEST_F(ZombieLowcostTest, APooledCopyIsBuiltOnceWithItsHeadAndBodyVolumesAndItsFlightBodyParked)
{
    const std::vector<ZombieLowcost*> pool = Pool();
    ASSERT_EQ(pool.size(), 7u) << "the wave's max";
    ZombieLowcost& zombie = *pool.front();
    EXPECT_FALSE(zombie.gameObject()->activeSelf());
    for (Vexmoor::IZombieHitCollider* volume : {&Head(zombie), &Body(zombie)}) {
        EXPECT_EQ(volume->gameObject()->name(), "Hit Collider");
        EXPECT_EQ(volume->gameObject()->layer(), Vexmoor::LayersAndTags::Layers::ENEMY_COLLIDERS);
        EXPECT_FALSE(volume->gameObject()->activeSelf()) << "parked with its zombie";
        EXPECT_EQ(volume->transform()->parent(), nullptr) << "outside the zombie's hierarchy";
    }
    EXPECT_EQ(Head(zombie).Bone(), RagdollBones::Head);
    EXPECT_EQ(Body(zombie).Bone(), RagdollBones::Hips);
    ASSERT_NE(zombie.FlightBody(), nullptr);
    EXPECT_FALSE(zombie.FlightBody()->useGravity());
    EXPECT_FALSE(zombie.FlightBody()->detectCollisions());
    EXPECT_FALSE(zombie.FlightCollider()->enabled());
}

TEST_F(ZombieLowcostTest, ASpawnedZombieHearsTheShotsChasesThePlayerOverTheBarricadeByALinkAndBitesInReach)
{
    ZombieLowcost* zombie = Spawn({0, 0, 12});
    ASSERT_NE(zombie, nullptr);
    EXPECT_EQ(zombie->State(), ZombieLowcostState::Spawn);
    EXPECT_FLOAT_EQ(zombie->Health(), 100.0f);
    EXPECT_FLOAT_EQ(zombie->blackboard()->headHealth, 30.0f) << "the head's share of the health";
    EXPECT_EQ(zombie->blackboard()->target.get(), target);
    EXPECT_TRUE(targets->Contains(zombie));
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
            if (frame++ % 25 == 0) MakeNoise();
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
    EXPECT_FLOAT_EQ(target->taken, settings->damage * static_cast<float>(target->bites));
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u) << LogText();
    EXPECT_EQ(h.log().Count(engine::LogType::Error), 0u) << LogText();
}

} // namespace
