/*
 * Checks that raycasts scheduled as a batch give the same hits as direct Physics::Raycast calls.
 * The fixture builds a small scene, and each test first records serial hits, then schedules the
 * batch, completes it and compares the two index by index. That order matters, because the
 * expected answers must describe the world as it stood when the batch was scheduled. The tests
 * also change the scene while a batch is pending, and probe the count and array length limits. The
 * scheduler's threading mode is shared state, so the fixture saves it and puts it back.
 */
#include "PhysicsFixture.h"

#include "engine/jobs/JobScheduler.h"

namespace physics_test {

namespace {

// A layer index, not a mask: ray masks are built by shifting, so this layer is bit 1 << 8 = 256.
constexpr int ENEMY_LAYER = 8;

// Compares the object pointers by identity only and reads nothing through them, because a batch
// can be checked after DestroyImmediate has removed an object it hit. Distances, points and
// normals may differ by a few float rounding steps.
void ExpectSameHit(const RaycastHit& actual, const RaycastHit& expected, int index)
{
    SCOPED_TRACE("command " + std::to_string(index));
    EXPECT_EQ(actual.collider, expected.collider);
    EXPECT_EQ(actual.rigidbody, expected.rigidbody);
    EXPECT_EQ(actual.transform, expected.transform);
    EXPECT_FLOAT_EQ(actual.distance, expected.distance);
    EXPECT_FLOAT_EQ(actual.point.x, expected.point.x);
    EXPECT_FLOAT_EQ(actual.point.y, expected.point.y);
    EXPECT_FLOAT_EQ(actual.point.z, expected.point.z);
    EXPECT_FLOAT_EQ(actual.normal.x, expected.normal.x);
    EXPECT_FLOAT_EQ(actual.normal.y, expected.normal.y);
    EXPECT_FLOAT_EQ(actual.normal.z, expected.normal.z);
}

} // namespace

// Runs each case with the scheduler single-threaded (the batch surely waits for its Complete) and
// multi-threaded (the batch may run on a worker while the main thread goes on).
class RaycastBatch : public PhysicsTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        // Read the old mode before overwriting it, since TearDown needs it to leave the shared
        // scheduler as it was found.
        m_wasSingleThreaded = JobScheduler::Instance().singleThreaded();
        JobScheduler::Instance().SetSingleThreaded(GetParam());

        // Along +z from the origin the order is trigger (front face at z = 2.5), enemy (z = 4.5),
        // wall (z = 9.5). Dropping triggers from a query therefore exposes the enemy, and the
        // enemy hides the wall. Ball and side sit on the x and y axes, away from that line.
        trigger = Box("Trigger", Vector3(0, 0, 3), Vector3(1, 1, 1));
        trigger->SetIsTrigger(true);
        enemy = Sphere("Enemy", Vector3(0, 0, 5), 0.5f, ENEMY_LAYER);
        wall = Box("Wall", Vector3(0, 0, 10), Vector3(4, 4, 1));
        ball = Ball("Ball", Vector3(6, 0, 0));
        side = Box("Side", Vector3(0, 6, 0), Vector3(1, 1, 1));
    }
    void TearDown() override
    {
        JobScheduler::Instance().SetSingleThreaded(m_wasSingleThreaded);
        PhysicsTest::TearDown();
    }

    // A mix of hits, misses, masks, trigger rules and degenerate rays.
    static std::vector<RaycastCommand> Commands()
    {
        // The tests rely on these positions: 0 hits the trigger, 3 hits the ball, and the first
        // four serve as the counted batch. New commands placed before the end would shift them.
        // The "too short" ray reaches y = 2, while the side box starts at y = 5.5.
        std::vector<RaycastCommand> commands = {
            RaycastCommand(Vector3(0, 0, 0), Vector3(0, 0, 1)),
            RaycastCommand(Vector3(0, 0, 0), Vector3(0, 0, 1), 100.0f, ~(1 << ENEMY_LAYER)),
            RaycastCommand(Vector3(0, 0, 30), Vector3(0, 0, -1), 100.0f, 1 << ENEMY_LAYER),
            RaycastCommand(Vector3(0, 0, 0), Vector3(1, 0, 0)),
            RaycastCommand(Vector3(0, 0, 0), Vector3(0, 1, 0), 2.0f), // too short
            RaycastCommand(Vector3(0, 0, 0), Vector3(0, -1, 0)),      // misses
            RaycastCommand(Vector3(0, 0, 0), Vector3(0, 0, 0)),       // no direction
            RaycastCommand(Vector3(0, 0, 0), Vector3(0, 0, 1), 0.0f),
            RaycastCommand(Vector3(-3, 6, 0), Vector3(2, 0, 0)), // unnormalised direction
        };
        RaycastCommand ignoreTriggers(Vector3(0, 0, 0), Vector3(0, 0, 1));
        ignoreTriggers.queryTriggerInteraction = QueryTriggerInteraction::Ignore;
        // Added last, so it is command 9. It passes through the trigger and meets the enemy until
        // a test moves the wall in front.
        commands.push_back(ignoreTriggers);
        return commands;
    }

    static std::vector<RaycastHit> SerialHits(const std::vector<RaycastCommand>& commands)
    {
        std::vector<RaycastHit> hits;
        for (const RaycastCommand& c : commands) {
            // A fresh hit for each command, so a miss keeps no data from the previous ray. The
            // return value is dropped because misses are compared too: the batch must leave the
            // same contents as a failed Raycast.
            RaycastHit hit;
            Physics::Raycast(c.from, c.direction, hit, c.distance, c.layerMask, c.queryTriggerInteraction);
            hits.push_back(hit);
        }
        return hits;
    }

    BoxCollider* trigger = nullptr;
    SphereCollider* enemy = nullptr;
    BoxCollider* wall = nullptr;
    Rigidbody* ball = nullptr;
    BoxCollider* side = nullptr;

private:
    bool m_wasSingleThreaded = false;
};

TEST_P(RaycastBatch, CompletedLaterEqualsSerialRaycasts)
{
    std::vector<RaycastCommand> list = Commands();
    std::vector<RaycastHit> expected = SerialHits(list);
    int count = static_cast<int>(list.size());
    NativeArray<RaycastCommand> commands(count, Allocator::TempJob);
    NativeArray<RaycastHit> results(count, Allocator::TempJob);
    for (int i = 0; i < count; ++i)
        commands[i] = list[static_cast<std::size_t>(i)];

    JobHandle handle = RaycastCommand::ScheduleBatch(commands, results, 2);
    // Only the single-threaded mode can promise a pending batch here; with workers it may already
    // have finished.
    if (GetParam()) {
        EXPECT_FALSE(handle.IsCompleted());
    }
    handle.Complete();
    for (int i = 0; i < count; ++i)
        ExpectSameHit(results[i], expected[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(results[0].collider, trigger);
    EXPECT_EQ(results[3].rigidbody, ball);
    EXPECT_EQ(results[3].transform, ball->transform());

    // A second batch behind a dependency, with a scene change in between: the world completes the
    // pending batch, and each batch sees the world as of its own scheduling.
    JobHandle first = RaycastCommand::ScheduleBatch(commands, results, 1);
    wall->transform()->SetPosition(Vector3(0, 0, 4));
    JobHandle second = RaycastCommand::ScheduleBatch(commands, results, 1, first);
    second.Complete();
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_EQ(results[9].collider, wall);
    // The moved wall is 1 deep and centred at z = 4, so its front face is at 3.5, ahead of the
    // enemy at 4.5.
    EXPECT_NEAR(results[9].distance, 3.5f, 1e-3f);

    commands.Dispose();
    results.Dispose();
}

TEST_P(RaycastBatch, ACountedBatchCastsOnlyItsFirstCommands)
{
    std::vector<RaycastCommand> list = Commands();
    std::vector<RaycastHit> expected = SerialHits(list);
    int count = static_cast<int>(list.size());
    NativeArray<RaycastCommand> commands(count, Allocator::TempJob);
    NativeArray<RaycastHit> results(count, Allocator::TempJob);
    for (int i = 0; i < count; ++i) {
        commands[i] = list[static_cast<std::size_t>(i)];
        results[i].distance = -1.0f; // a mark that only a cast overwrites
    }

    // In this longer form the third argument is the number of commands to cast, here 4 of 10, so
    // results 4 to 9 must keep their mark.
    RaycastCommand::ScheduleBatch(commands, results, 4, 1, {}).Complete();
    for (int i = 0; i < 4; ++i)
        ExpectSameHit(results[i], expected[static_cast<std::size_t>(i)], i);
    for (int i = 4; i < count; ++i)
        EXPECT_EQ(results[i].distance, -1.0f) << "command " << i << " is beyond the count";

    // Zero is a valid count and its handle can still be completed; a negative count or one past
    // the commands throws.
    RaycastCommand::ScheduleBatch(commands, results, 0, 1, {}).Complete();
    EXPECT_THROW(RaycastCommand::ScheduleBatch(commands, results, -1, 1, {}), ArgumentOutOfRangeException);
    EXPECT_THROW(RaycastCommand::ScheduleBatch(commands, results, count + 1, 1, {}),
                 ArgumentOutOfRangeException);
    NativeArray<RaycastHit> tooShort(2, Allocator::TempJob);
    EXPECT_THROW(RaycastCommand::ScheduleBatch(commands, tooShort, 3, 1, {}), ArgumentException);
    // The results need to hold only the counted commands, not the whole command array: 2 slots
    // suffice for a count of 2, but not for 3.
    RaycastCommand::ScheduleBatch(commands, tooShort, 2, 1, {}).Complete();
    ExpectSameHit(tooShort[1], expected[1], 1);

    tooShort.Dispose();
    commands.Dispose();
    results.Dispose();
}

TEST_P(RaycastBatch, MainThreadChangesWaitForThePendingBatch)
{
    std::vector<RaycastCommand> list = {
        RaycastCommand(Vector3(0, 0, 0), Vector3(0, 0, 1), 100.0f, ~(1 << ENEMY_LAYER)), // trigger
        RaycastCommand(Vector3(0, 0, 30), Vector3(0, 0, -1), 100.0f, 1 << ENEMY_LAYER),  // enemy
        RaycastCommand(Vector3(0, 0, 0), Vector3(1, 0, 0)),                              // ball
        RaycastCommand(Vector3(0, 0, 0), Vector3(0, 1, 0)),                              // side
    };
    int count = static_cast<int>(list.size());
    NativeArray<RaycastCommand> commands(count, Allocator::TempJob);
    NativeArray<RaycastHit> results(count, Allocator::TempJob);
    for (int i = 0; i < count; ++i)
        commands[i] = list[static_cast<std::size_t>(i)];

    struct Change
    {
        const char* name;
        std::function<void()> apply;
        bool completesBatch; // reaches the physics world at once
    };
    // Order matters, as the changes add up. Once the enemy is on layer 0, the first ray's mask
    // lets it through, so after the trigger is destroyed that ray hits the enemy.
    const Change changes[] = {
        {"move a collider", [this] { side->transform()->SetPosition(Vector3(50, 50, 0)); }, false},
        {"change a layer", [this] { enemy->gameObject()->SetLayer(0); }, false},
        {"resize a collider", [this] { side->SetSize(Vector3(3, 3, 3)); }, true},
        {"destroy a trigger", [this] { DestroyImmediate(trigger->gameObject()); }, true},
        {"destroy a body", [this] { DestroyImmediate(ball->gameObject()); }, true},
    };
    // Each change meets a batch of its own, still pending in single-threaded mode; the batch must
    // answer as of its scheduling.
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Recomputed on each pass to include the earlier changes, and taken before the new one is
        // applied. In the last pass it still holds the ball that is about to be destroyed.
        std::vector<RaycastHit> expected = SerialHits(list);
        JobHandle handle = RaycastCommand::ScheduleBatch(commands, results, 1);
        change.apply();
        if (change.completesBatch) {
            EXPECT_TRUE(handle.IsCompleted());
        } else if (GetParam()) {
            EXPECT_FALSE(handle.IsCompleted());
        }
        handle.Complete();
        for (int i = 0; i < count; ++i)
            ExpectSameHit(results[i], expected[static_cast<std::size_t>(i)], i);
    }

    // Queries after the batch see every change.
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), hit));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 1, 0), hit));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 30), Vector3(0, 0, -1), hit, 100.0f, 1 << ENEMY_LAYER));
    // With the trigger gone, the enemy at 4.5 is the nearest hit, ahead of the wall at 9.5.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider, enemy);

    commands.Dispose();
    results.Dispose();
}

INSTANTIATE_TEST_SUITE_P(Scheduler, RaycastBatch, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // The parameter is true for single-threaded, matching what SetUp
                             // passes to the scheduler. GoogleTest accepts only letters, digits
                             // and underscores in these names.
                             return info.param ? "SingleThreaded" : "MultiThreaded";
                         });

} // namespace physics_test
