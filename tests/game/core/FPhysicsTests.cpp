/*
 * Exercises the FPhysics queries, which return a count and leave their results in shared static
 * buffers that callers read back by index through Get and GetHit. Each test places named boxes,
 * runs an overlap or a sweep, and compares the names found. Overlap results are compared as a set,
 * sweep results as a list because their order matters. The buffers outlive a single test, so the
 * fixture calls Init on both sides of each one. Later tests pin down what a new query overwrites,
 * how many results fit and which indexes throw.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"
#include "game/core/FPhysics.h"
#include "game/core/LayersAndTags.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using Vexmoor::FPhysics;
using L = Vexmoor::LayersAndTags::Layers;
using M = Vexmoor::LayersAndTags::Mask;

class FPhysicsTest : public ::testing::Test
{
protected:
    void SetUp() override { FPhysics::Init(); }
    void TearDown() override { FPhysics::Init(); }

    // Boxes keep the collider's default size, a unit cube, so a box at z = 4 has its near face at
    // z = 3.5. The expected distances below depend on that.
    engine::BoxCollider* Box(const std::string& name, const Vector3& position, int layer = L::DEFAULT,
                             bool trigger = false)
    {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(layer);
        object->transform()->SetPosition(position);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(trigger);
        return box;
    }

    // Pass a count no larger than the number of filled entries, since each collider is
    // dereferenced. The set drops order and would also hide a collider reported twice.
    static std::set<std::string> Overlapped(int count)
    {
        std::set<std::string> names;
        for (int i = 0; i < count; ++i)
            names.insert(FPhysics::Get(i)->name());
        return names;
    }

    // Keeps order and repeats, so it checks sorting too. It may be given more than the last
    // sweep's count in order to look at entries left by an earlier sweep.
    static std::vector<std::string> Swept(int count)
    {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back(FPhysics::GetHit(i).collider->name());
        return names;
    }

    // Three boxes straight ahead along +z, created out of distance order.
    void Corridor()
    {
        Box("far", {0, 0, 8});
        Box("near", {0, 0, 4});
        Box("middle", {0, 0, 6});
    }

    // As a member it is built before SetUp and destroyed after TearDown, so both Init calls run
    // while the harness exists.
    engine::testing::Harness h;
};

TEST_F(FPhysicsTest, OverlapSphereReportsNonTriggerCollidersOfTheMask)
{
    Box("ground", {0, 0, 0}, L::DEFAULT);
    Box("zombie", {1, 0, 0}, L::ENEMY_COLLIDERS);
    // Within reach of every radius used below and on a queried layer, so only its trigger flag can
    // keep it out of the results.
    Box("zone", {2, 0, 0}, L::ENEMY_COLLIDERS, true);
    // Spans x 9.5 to 10.5: out of reach for radius 3, inside for radius 20.
    Box("distant", {10, 0, 0}, L::ENEMY_COLLIDERS);
    const struct
    {
        int mask;
        float radius;
        std::set<std::string> expected;
    } cases[] = {
        {M::DEFAULT, 3.0f, {"ground"}},
        {M::ENEMY_COLLIDER, 3.0f, {"zombie"}},
        {M::DEFAULT | M::ENEMY_COLLIDER, 3.0f, {"ground", "zombie"}},
        {M::ENEMY_COLLIDER, 20.0f, {"zombie", "distant"}},
        {M::PLAYER, 20.0f, {}},
    };
    for (const auto& c : cases) {
        const int count = FPhysics::OverlapSphere(Vector3::zero(), c.radius, c.mask);
        EXPECT_EQ(Overlapped(count), c.expected) << "mask " << c.mask << " radius " << c.radius;
    }
}

TEST_F(FPhysicsTest, OverlapBoxTakesHalfExtentsAndOrientation)
{
    Box("target", {1.6f, 0, 0}); // spans x 1.1 .. 2.1
    // The first two rows reach x = 1.0 and x = 1.2 against a face at 1.1, so full sizes mistaken
    // for half extents would miss in the second. The 90 degree yaw swaps the x and z extents: 1.2
    // along x then reaches only 0.2 towards the target, while 1.2 along z reaches it.
    const struct
    {
        Vector3 halfExtents;
        Quaternion rotation;
        int expected;
    } cases[] = {
        {{1.0f, 0.2f, 0.2f}, Quaternion::identity(), 0},
        {{1.2f, 0.2f, 0.2f}, Quaternion::identity(), 1},
        {{1.2f, 0.2f, 0.2f}, Quaternion::Euler(0, 90, 0), 0},
        {{0.2f, 0.2f, 1.2f}, Quaternion::Euler(0, 90, 0), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FPhysics::OverlapBox(Vector3::zero(), c.halfExtents, c.rotation, M::DEFAULT), c.expected)
            << c.halfExtents.x << " " << c.halfExtents.z;
}

TEST_F(FPhysicsTest, SweepsAreSortedNearestFirstAndFollowTheGlobalTriggerSetting)
{
    Corridor();
    Box("zone", {0, 0, 2}, L::DEFAULT, true);
    Box("enemy", {0, 0, 5}, L::ENEMY_COLLIDERS);

    // The trigger box is expected here, unlike in the overlap test, because sweeps follow the
    // global setting, which is still on at this point.
    int count = FPhysics::SphereCast(Vector3::zero(), Vector3::forward(), 0.2f, 20.0f, M::DEFAULT);
    EXPECT_EQ(Swept(count), (std::vector<std::string>{"zone", "near", "middle", "far"}));
    // Index 1 is "near": its face is at 3.5 and the sphere touches it 0.2 earlier, at 3.3.
    EXPECT_NEAR(FPhysics::GetHit(1).distance, 3.3f, 1e-3f);
    // The distances are 1.3, 3.3, 5.3 and 7.3, all different, so the comparer must give -1 for
    // every neighbouring pair.
    for (int i = 1; i < count; ++i)
        EXPECT_EQ(FPhysics::PHYSICS_COMPARER.Compare(FPhysics::GetHit(i - 1), FPhysics::GetHit(i)), -1);

    engine::Physics::SetQueriesHitTriggers(false);
    // The ray overload gets a direction of length 3 and must still report the same boxes in the
    // same order.
    count = FPhysics::SphereCast(engine::Ray(Vector3::zero(), {0, 0, 3}), 0.2f, 20.0f, M::DEFAULT);
    EXPECT_EQ(Swept(count), (std::vector<std::string>{"near", "middle", "far"}));

    // Adding the enemy layer to the mask slots "enemy" at z = 5 between "near" and "middle", so
    // sorting runs across layers.
    count = FPhysics::BoxCast(Vector3::zero(), {0.2f, 0.2f, 0.2f}, Quaternion::identity(), Vector3::forward(),
                              20.0f, M::DEFAULT | M::ENEMY_COLLIDER);
    EXPECT_EQ(Swept(count), (std::vector<std::string>{"near", "enemy", "middle", "far"}));
}

TEST_F(FPhysicsTest, LaterSweepsOverwriteOnlyTheEntriesTheyReport)
{
    Corridor();
    ASSERT_EQ(FPhysics::SphereCast(Vector3::zero(), Vector3::forward(), 0.2f, 20.0f, M::DEFAULT), 3);

    // A shorter sweep replaces the low index; the first sweep's later entries stay.
    ASSERT_EQ(FPhysics::SphereCast(Vector3::zero(), Vector3::forward(), 0.2f, 5.0f, M::DEFAULT), 1);
    EXPECT_EQ(Swept(3), (std::vector<std::string>{"near", "middle", "far"}));

    // A sweep that hits nothing leaves the buffer as it was.
    EXPECT_EQ(FPhysics::SphereCast(Vector3::zero(), Vector3::back(), 0.2f, 20.0f, M::DEFAULT), 0);
    EXPECT_EQ(FPhysics::BoxCast(Vector3::zero(), {0.2f, 0.2f, 0.2f}, Quaternion::identity(),
                                Vector3::forward(), 20.0f, M::PLAYER),
              0);
    EXPECT_EQ(Swept(3), (std::vector<std::string>{"near", "middle", "far"}));

    // Init is what clears old hits; without it the three entries would still name the corridor's
    // boxes.
    FPhysics::Init();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(FPhysics::GetHit(i).collider, nullptr);
        EXPECT_EQ(FPhysics::GetHit(i).distance, 0.0f);
    }
}

TEST_F(FPhysicsTest, QueriesKeepOnlyWhatFitsTheBuffers)
{
    // Ten boxes more than the collider buffer holds, spaced 0.01 apart from z = 2, so every one
    // lies inside the overlap sphere and in the path of the sweep.
    for (int i = 0; i < FPhysics::COLLIDER_BUFFER_SIZE + 10; ++i)
        Box("box" + std::to_string(i), {0, 0, 2.0f + 0.01f * static_cast<float>(i)});
    EXPECT_EQ(FPhysics::OverlapSphere({0, 0, 2}, 10.0f, M::DEFAULT), FPhysics::COLLIDER_BUFFER_SIZE);

    const int count = FPhysics::SphereCast(Vector3::zero(), Vector3::forward(), 0.2f, 20.0f, M::DEFAULT);
    // Stops the test on a wrong count, because the next lines dereference entries that might be
    // empty.
    ASSERT_EQ(count, FPhysics::HIT_BUFFER_SIZE);
    // The closest box must be among the hits that were kept, not just any full buffer's worth.
    EXPECT_EQ(FPhysics::GetHit(0).collider->name(), "box0");
    for (int i = 1; i < count; ++i)
        EXPECT_LE(FPhysics::GetHit(i - 1).distance, FPhysics::GetHit(i).distance);
}

TEST_F(FPhysicsTest, IndexesOutsideTheBuffersThrow)
{
    // Probes both sides of each bound: 399 and 63 are the last valid indexes. No query has run, so
    // a valid index may be read even when its entry is unfilled.
    const struct
    {
        int index;
        bool collider; // else the hit buffer
        bool throws;
    } cases[] = {
        {-1, true, true},  {0, true, false},   {399, true, false}, {400, true, true},
        {-1, false, true}, {63, false, false}, {64, false, true},
    };
    for (const auto& c : cases) {
        auto read = [&] {
            if (c.collider)
                (void)FPhysics::Get(c.index);
            else
                (void)FPhysics::GetHit(c.index);
        };
        if (c.throws)
            EXPECT_THROW(read(), engine::IndexOutOfRangeException) << c.index;
        else
            EXPECT_NO_THROW(read()) << c.index;
    }
}

} // namespace
