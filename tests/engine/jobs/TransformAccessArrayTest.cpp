/*
 * Schedules jobs over arrays of transforms and checks what reaches the scene. Jobs work on
 * captured poses, and their writes stay off the transforms until the main thread completes the
 * chain, ends the frame, or changes or disposes the array. Only the fields a job set are then
 * applied, and transforms that were destroyed or switched off in the meantime are skipped. The
 * parameterised tests run both with worker threads and with the scheduler single-threaded, a
 * process-wide setting that the fixture puts back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/LogCapture.h"
#include "engine/jobs/Jobs.h"
#include "engine/jobs/TransformAccessArray.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Allocator;
using engine::GameObject;
using engine::JobHandle;
using engine::JobScheduler;
using engine::NativeArray;
using engine::Quaternion;
using engine::Transform;
using engine::TransformAccess;
using engine::TransformAccessArray;
using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

void ExpectNear(const Quaternion& actual, const Quaternion& expected)
{
    // A quaternion and its negation describe the same rotation, so the sign of the dot product is
    // dropped. The dot product is the cosine of half the angle between them, so this tolerance
    // accepts differences up to about 1.6 degrees.
    EXPECT_NEAR(std::abs(Quaternion::Dot(actual, expected)), 1.0f, 1e-4f);
}

// Copies what the job sees into plain arrays.
struct ReadJob
{
    // All three arrays are indexed like the transform array and need at least as many elements as
    // it has entries.
    NativeArray<Vector3> positions;
    NativeArray<Quaternion> rotations;
    NativeArray<int> valid;

    void Execute(int index, TransformAccess& transform)
    {
        positions[index] = transform.position();
        rotations[index] = transform.rotation();
        valid[index] = transform.isValid() ? 1 : 0;
    }
};

// Reads and sets the position only. The result depends on the pose the job was given, so a lost or
// repeated run shows up in the sum.
struct MoveJob
{
    Vector3 offset;

    void Execute(int /*index*/, TransformAccess& transform)
    {
        transform.SetPosition(transform.position() + offset);
    }
};

// Scaling and adding do not commute, so running this together with MoveJob reveals the order in
// which the two ran.
struct ScaleXJob
{
    float factor = 1.0f;

    void Execute(int /*index*/, TransformAccess& transform)
    {
        Vector3 position = transform.position();
        position.x *= factor;
        transform.SetPosition(position);
    }
};

// The new x mixes the old x with the index, so a skipped entry, a second run or a swapped index
// gives a different position.
struct PlaceJob
{
    void Execute(int index, TransformAccess& transform)
    {
        const float f = static_cast<float>(index);
        transform.SetPosition(Vector3(transform.position().x * 2.0f + f, f * f, -f));
        transform.SetRotation(Quaternion::Euler(Vector3(0.0f, f, 0.0f)));
    }
};

// The parameter is true for single-threaded mode. The harness is a member, so it exists before
// SetUp runs and outlives TearDown.
class TransformAccessTest : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override { JobScheduler::Instance().SetSingleThreaded(GetParam()); }
    // The scheduler is shared by the whole process. Without this reset, tests outside the fixture
    // would inherit single-threaded mode.
    void TearDown() override { JobScheduler::Instance().SetSingleThreaded(false); }

    Transform* Make(const std::string& name, const Vector3& position)
    {
        Transform* transform = GameObject::Create(name)->transform();
        transform->SetPosition(position);
        return transform;
    }

    engine::testing::Harness m_harness;
};

// Runs each TEST_P twice and ends the test name in the mode, so a failure shows at once which mode
// broke.
INSTANTIATE_TEST_SUITE_P(Modes, TransformAccessTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "SingleThreaded" : "Threaded";
                         });

TEST_P(TransformAccessTest, JobsReadWorldPosesAndDestroyedEntriesAreInvalid)
{
    Transform* parent = Make("parent", Vector3(10.0f, 0.0f, 0.0f));
    parent->SetRotation(Quaternion::Euler(Vector3(0.0f, 90.0f, 0.0f)));
    parent->SetLocalScale(Vector3(2.0f, 2.0f, 2.0f));
    Transform* child = Make("child", Vector3::zero());
    child->SetParent(parent, false);
    // Set after parenting, so these values are relative to the parent, whose rotation and scale
    // then shape the world pose.
    child->SetLocalPosition(Vector3(1.0f, 0.0f, 0.0f));
    child->SetLocalRotation(Quaternion::Euler(Vector3(30.0f, 0.0f, 0.0f)));
    Transform* gone = Make("gone", Vector3(5.0f, 5.0f, 5.0f));

    TransformAccessArray transforms(4);
    transforms.Add(parent);
    transforms.Add(child);
    transforms.Add(gone);
    transforms.Add(nullptr);
    // Destroyed after being added: the entry stays at index 2 and turns invalid instead of
    // shifting the null entry down from index 3.
    engine::DestroyImmediate(gone->gameObject());

    NativeArray<Vector3> positions(4, Allocator::TempJob);
    NativeArray<Quaternion> rotations(4, Allocator::TempJob);
    NativeArray<int> valid(4, Allocator::TempJob);
    engine::ScheduleParallel(ReadJob{positions, rotations, valid}, transforms).Complete();

    ExpectNear(positions[0], parent->position());
    ExpectNear(positions[1], child->position());
    // Local (1, 0, 0) doubles to (2, 0, 0) by the parent's scale, turns to (0, 0, -2) by its 90
    // degrees around y, and moves to (10, 0, -2) by its position.
    ExpectNear(positions[1], Vector3(10.0f, 0.0f, -2.0f)); // the child's world position, not its local one
    ExpectNear(rotations[1], child->rotation());
    EXPECT_EQ(valid[0], 1);
    EXPECT_EQ(valid[1], 1);
    EXPECT_EQ(valid[2], 0) << "destroyed before scheduling";
    EXPECT_EQ(valid[3], 0) << "added as null";
    // An invalid entry reads as the origin, not as the (5, 5, 5) the transform had before it was
    // destroyed.
    ExpectNear(positions[2], Vector3::zero());
    EXPECT_EQ(transforms[2], nullptr);

    positions.Dispose();
    rotations.Dispose();
    valid.Dispose();
    transforms.Dispose();
}

// Copies the local pose and the matrices the job sees.
struct ReadLocalJob
{
    // Opts the job in to local reads. A job without this flag that asks for the local position
    // ends in a logged exception. With the flag, scheduling first finishes earlier jobs on the
    // same array.
    static constexpr bool READS_LOCAL_TRANSFORM = true;

    NativeArray<Vector3> localPositions;
    NativeArray<Quaternion> localRotations;
    NativeArray<Vector3> localScales;
    NativeArray<engine::Matrix4x4> localToWorld;
    NativeArray<engine::Matrix4x4> worldToLocal;

    void Execute(int index, TransformAccess& transform)
    {
        localPositions[index] = transform.localPosition();
        localRotations[index] = transform.localRotation();
        localScales[index] = transform.localScale();
        localToWorld[index] = transform.localToWorldMatrix();
        worldToLocal[index] = transform.worldToLocalMatrix();
    }
};

TEST_P(TransformAccessTest, JobsReadTheLocalPoseAndTheMatricesAsScheduled)
{
    Transform* parent = Make("parent", Vector3(10.0f, 0.0f, 0.0f));
    parent->SetRotation(Quaternion::Euler(Vector3(0.0f, 90.0f, 0.0f)));
    parent->SetLocalScale(Vector3(2.0f, 2.0f, 2.0f));
    Transform* child = Make("child", Vector3::zero());
    child->SetParent(parent, false);
    child->SetLocalPosition(Vector3(1.0f, 0.0f, 0.0f));
    child->SetLocalRotation(Quaternion::Euler(Vector3(30.0f, 0.0f, 0.0f)));
    // Uneven, and different from the parent's scale, so a mix-up of the two or of the axes is
    // visible.
    child->SetLocalScale(Vector3(1.0f, 3.0f, 1.0f));

    TransformAccessArray transforms(3);
    transforms.Add(parent);
    transforms.Add(child);
    transforms.Add(nullptr);
    NativeArray<Vector3> localPositions(3, Allocator::TempJob);
    NativeArray<Quaternion> localRotations(3, Allocator::TempJob);
    NativeArray<Vector3> localScales(3, Allocator::TempJob);
    NativeArray<engine::Matrix4x4> localToWorld(3, Allocator::TempJob);
    NativeArray<engine::Matrix4x4> worldToLocal(3, Allocator::TempJob);
    const JobHandle handle = engine::ScheduleParallel(
        ReadLocalJob{localPositions, localRotations, localScales, localToWorld, worldToLocal}, transforms);
    // Changes after scheduling are not seen.
    child->SetLocalPosition(Vector3(7.0f, 7.0f, 7.0f));
    handle.Complete();

    ExpectNear(localPositions[1], Vector3(1.0f, 0.0f, 0.0f));
    ExpectNear(localRotations[1], Quaternion::Euler(Vector3(30.0f, 0.0f, 0.0f)));
    ExpectNear(localScales[1], Vector3(1.0f, 3.0f, 1.0f));
    ExpectNear(localScales[0], Vector3(2.0f, 2.0f, 2.0f));
    // Puts back the position the child had at scheduling. The loop below compares the captured
    // matrices with the live ones, which would otherwise still reflect (7, 7, 7).
    child->SetLocalPosition(Vector3(1.0f, 0.0f, 0.0f));
    for (int i = 0; i < 2; ++i) {
        const Transform* transform = transforms[i];
        // Three different non-zero coordinates make a swapped axis or a missing translation change
        // the result.
        const Vector3 point(0.5f, -1.0f, 2.0f);
        ExpectNear(localToWorld[i].MultiplyPoint3x4(point),
                   transform->localToWorldMatrix().MultiplyPoint3x4(point));
        ExpectNear(worldToLocal[i].MultiplyPoint3x4(point),
                   transform->worldToLocalMatrix().MultiplyPoint3x4(point));
    }
    // An invalid entry reads as the unit transform.
    ExpectNear(localScales[2], Vector3::one());
    ExpectNear(localToWorld[2].MultiplyPoint3x4(Vector3(1.0f, 2.0f, 3.0f)), Vector3(1.0f, 2.0f, 3.0f));

    localPositions.Dispose();
    localRotations.Dispose();
    localScales.Dispose();
    localToWorld.Dispose();
    worldToLocal.Dispose();
    transforms.Dispose();
}

// Reads the local position without declaring it.
struct UndeclaredLocalJob
{
    NativeArray<Vector3> localPositions;

    void Execute(int index, TransformAccess& transform) { localPositions[index] = transform.localPosition(); }
};

TEST_P(TransformAccessTest, OnlyJobsThatDeclareItReadTheLocalTransform)
{
    Transform* moved = Make("moved", Vector3(1.0f, 0.0f, 0.0f));
    TransformAccessArray transforms(1);
    transforms.Add(moved);
    NativeArray<Vector3> seen(1, Allocator::TempJob);
    // The exception raised inside the job does not come out of Complete. It ends up in the harness
    // log as a single entry.
    engine::ScheduleParallel(UndeclaredLocalJob{seen}, transforms).Complete();
    EXPECT_EQ(m_harness.log().messages(engine::LogType::Exception).size(), 1u) << "the job's error is logged";

    // A job that reads the local transform, scheduled behind one that does not, finishes that one
    // first: it sees its write.
    const JobHandle move = engine::ScheduleParallel(MoveJob{Vector3(0.0f, 2.0f, 0.0f)}, transforms);
    NativeArray<Vector3> localPositions(1, Allocator::TempJob);
    NativeArray<Quaternion> localRotations(1, Allocator::TempJob);
    NativeArray<Vector3> localScales(1, Allocator::TempJob);
    NativeArray<engine::Matrix4x4> localToWorld(1, Allocator::TempJob);
    NativeArray<engine::Matrix4x4> worldToLocal(1, Allocator::TempJob);
    const JobHandle read = engine::ScheduleParallel(
        ReadLocalJob{localPositions, localRotations, localScales, localToWorld, worldToLocal}, transforms);
    // Nothing has completed either handle yet, so it was the scheduling of the second job that
    // finished the move. Local values come from the transform itself, which therefore needs the
    // move's result first.
    EXPECT_TRUE(move.IsCompleted());
    read.Complete();
    // The starting (1, 0, 0) plus the move's (0, 2, 0). Without the forced finish, y would still
    // be 0.
    ExpectNear(localPositions[0], Vector3(1.0f, 2.0f, 0.0f));

    seen.Dispose();
    localPositions.Dispose();
    localRotations.Dispose();
    localScales.Dispose();
    localToWorld.Dispose();
    worldToLocal.Dispose();
    transforms.Dispose();
}

TEST_P(TransformAccessTest, WritesApplyOnCompletionAndOnlyTheFieldsTheJobSet)
{
    Transform* moved = Make("moved", Vector3(1.0f, 2.0f, 3.0f));
    // Never added to the array, so it shows that a job leaves other transforms alone.
    Transform* untouched = Make("untouched", Vector3(4.0f, 0.0f, 0.0f));
    TransformAccessArray transforms(2);
    transforms.Add(moved);

    const JobHandle handle = engine::ScheduleParallel(MoveJob{Vector3(0.0f, 10.0f, 0.0f)}, transforms);
    // The main thread turns the transform while the job runs: the job sets only the position.
    const Quaternion turned = Quaternion::Euler(Vector3(0.0f, 45.0f, 0.0f));
    moved->SetRotation(turned);
    // Holds even if a worker has already finished the job, because its result waits for the main
    // thread.
    ExpectNear(moved->position(), Vector3(1.0f, 2.0f, 3.0f));

    handle.Complete();
    ExpectNear(moved->position(), Vector3(1.0f, 12.0f, 3.0f));
    // Writing back the whole captured pose would undo this turn. The job set no rotation, so the
    // main thread's value survives.
    ExpectNear(moved->rotation(), turned);
    ExpectNear(untouched->position(), Vector3(4.0f, 0.0f, 0.0f));

    // Completing again changes nothing more.
    handle.Complete();
    // A second run of the job on the new pose would have given y = 22.
    ExpectNear(moved->position(), Vector3(1.0f, 12.0f, 3.0f));
    transforms.Dispose();
}

// A write is dropped when its transform is gone, or when it was active at scheduling and is
// inactive at completion. Activity counts through the parents, and only the two end points matter:
// switching off and on again keeps the write, and so does being inactive the whole time.
TEST_P(TransformAccessTest, WritesSkipTransformsDestroyedOrDeactivatedMeanwhile)
{
    enum class Meanwhile
    {
        Nothing,
        Destroyed,
        ParentDestroyed,
        Deactivated,
        ParentDeactivated,
        DeactivatedAndReactivated,
        InactiveThroughout,
    };
    struct Case
    {
        const char* name;
        Meanwhile meanwhile;
        // Whether the job's z = 5 is expected to arrive. For destroyed transforms no position is
        // left to compare, so only the null entry is checked.
        bool written;
    };
    const Case cases[] = {
        {"nothing", Meanwhile::Nothing, true},
        {"destroyed", Meanwhile::Destroyed, false},
        {"parent destroyed", Meanwhile::ParentDestroyed, false},
        {"deactivated", Meanwhile::Deactivated, false},
        {"parent deactivated", Meanwhile::ParentDeactivated, false},
        {"deactivated and reactivated", Meanwhile::DeactivatedAndReactivated, true},
        {"inactive throughout", Meanwhile::InactiveThroughout, true},
    };

    std::vector<Transform*> parents;
    std::vector<Transform*> children;
    TransformAccessArray transforms(8);
    for (const Case& c : cases) {
        Transform* parent = Make(std::string(c.name) + " parent", Vector3::zero());
        Transform* child = Make(c.name, Vector3(1.0f, 0.0f, 0.0f));
        child->SetParent(parent);
        // Has to happen before scheduling. Done later, it would be the deactivated case, whose
        // write is dropped.
        if (c.meanwhile == Meanwhile::InactiveThroughout) child->gameObject()->SetActive(false);
        parents.push_back(parent);
        children.push_back(child);
        // Added in table order, so one index means the same case in cases, parents, children and
        // transforms.
        transforms.Add(child);
    }

    const JobHandle handle = engine::ScheduleParallel(MoveJob{Vector3(0.0f, 0.0f, 5.0f)}, transforms);
    // These changes happen while the job is pending or running. It works on captured poses, so
    // destroying a transform here does not pull data away from it.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        switch (cases[i].meanwhile) {
        case Meanwhile::Destroyed:
            engine::DestroyImmediate(children[i]->gameObject());
            break;
        case Meanwhile::ParentDestroyed:
            // Destroying the parent takes the child with it, so the child's entry is expected to
            // be null as well.
            engine::DestroyImmediate(parents[i]->gameObject());
            break;
        case Meanwhile::Deactivated:
            children[i]->gameObject()->SetActive(false);
            break;
        case Meanwhile::ParentDeactivated:
            parents[i]->gameObject()->SetActive(false);
            break;
        case Meanwhile::DeactivatedAndReactivated:
            children[i]->gameObject()->SetActive(false);
            children[i]->gameObject()->SetActive(true);
            break;
        case Meanwhile::Nothing:
        case Meanwhile::InactiveThroughout:
            break;
        }
    }
    handle.Complete();

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Fetched from the array again because the pointer kept in children must not be used once
        // its object is destroyed. The array returns null for it.
        Transform* child = transforms[static_cast<int>(i)];
        const bool destroyed =
            cases[i].meanwhile == Meanwhile::Destroyed || cases[i].meanwhile == Meanwhile::ParentDestroyed;
        EXPECT_EQ(child == nullptr, destroyed);
        if (destroyed) continue;
        ExpectNear(child->position(),
                   cases[i].written ? Vector3(1.0f, 0.0f, 5.0f) : Vector3(1.0f, 0.0f, 0.0f));
    }
    transforms.Dispose();
}

TEST_P(TransformAccessTest, ParallelWritesEqualASerialRun)
{
    constexpr int COUNT = 1000;
    TransformAccessArray transforms(COUNT);
    for (int i = 0; i < COUNT; ++i)
        transforms.Add(Make("item", Vector3(static_cast<float>(i % 17), 0.0f, 0.0f)));

    engine::ScheduleParallel(PlaceJob{}, transforms).Complete();

    for (int i = 0; i < COUNT; ++i) {
        const float f = static_cast<float>(i);
        // Repeats the arithmetic of PlaceJob from the known start. Index 20 starts at x = 3 and
        // ends at (3 * 2 + 20, 400, -20) = (26, 400, -20).
        const Vector3 expected(static_cast<float>(i % 17) * 2.0f + f, f * f, -f);
        const Transform* transform = transforms[i];
        if (transform->position() != expected) {
            ADD_FAILURE() << "transform " << i << " got a different position";
            // Stops at the first wrong position, so a broken run does not report up to a thousand
            // failures.
            break;
        }
        ExpectNear(transform->rotation(), Quaternion::Euler(Vector3(0.0f, f, 0.0f)));
    }
    transforms.Dispose();
}

TEST_P(TransformAccessTest, JobsOnOneArrayChainAndSeeEachOthersWrites)
{
    Transform* transform = Make("t", Vector3(1.0f, 0.0f, 0.0f));
    TransformAccessArray transforms(1);
    transforms.Add(transform);

    // No explicit dependency: the second job still runs after the first, on the same poses.
    const JobHandle first = engine::ScheduleParallel(MoveJob{Vector3(2.0f, 0.0f, 0.0f)}, transforms);
    const JobHandle second = engine::ScheduleParallel(ScaleXJob{10.0f}, transforms);
    // With worker threads the second job may already be done at this point, so its pending state
    // can only be checked in single-threaded mode.
    if (GetParam()) {
        // Single-threaded, the second job has not run yet: nothing is written while it is pending.
        first.Complete();
        EXPECT_FALSE(second.IsCompleted());
        // The first job is complete, but both share one set of poses, and that set is written back
        // only when the whole chain is done.
        ExpectNear(transform->position(), Vector3(1.0f, 0.0f, 0.0f));
    }
    second.Complete();
    // (1 + 2) * 10 = 30. The reverse order would give 12, and a second job that started from the
    // transform would give 10.
    ExpectNear(transform->position(), Vector3(30.0f, 0.0f, 0.0f));

    // Once that chain is done, the next job starts from the transform again.
    transform->SetPosition(Vector3(4.0f, 0.0f, 0.0f));
    engine::ScheduleParallel(ScaleXJob{0.5f}, transforms).Complete();
    // 4 * 0.5 = 2. Poses left over from the finished chain would give 30 * 0.5 = 15.
    ExpectNear(transform->position(), Vector3(2.0f, 0.0f, 0.0f));
    transforms.Dispose();
}

// The handles are dropped on purpose of the check: each change to the array has to finish the
// pending job and apply its writes by itself, while the entries still match the job's indices.
TEST_P(TransformAccessTest, ChangingOrDisposingTheListAppliesPendingWritesFirst)
{
    Transform* first = Make("first", Vector3::zero());
    Transform* second = Make("second", Vector3::zero());
    TransformAccessArray transforms(1);
    transforms.Add(first);

    engine::ScheduleParallel(MoveJob{Vector3(0.0f, 1.0f, 0.0f)}, transforms);
    transforms.Add(second);
    ExpectNear(first->position(), Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(transforms.length(), 2);
    // Adding to a full array grows it. Only the lower bound is checked, so the growth step is free
    // to change.
    EXPECT_GE(transforms.capacity(), 2);

    engine::ScheduleParallel(MoveJob{Vector3(0.0f, 1.0f, 0.0f)}, transforms);
    transforms.RemoveAtSwapBack(0);
    EXPECT_EQ(transforms.length(), 1);
    // The last entry fills the gap, so order is not kept: second moves from index 1 to index 0.
    EXPECT_EQ(transforms[0], second);
    // The removed transform still receives the write of the job that was scheduled while it was in
    // the array.
    ExpectNear(first->position(), Vector3(0.0f, 2.0f, 0.0f));
    ExpectNear(second->position(), Vector3(0.0f, 1.0f, 0.0f));

    engine::ScheduleParallel(MoveJob{Vector3(0.0f, 1.0f, 0.0f)}, transforms);
    transforms.Clear();
    EXPECT_EQ(transforms.length(), 0);
    ExpectNear(second->position(), Vector3(0.0f, 2.0f, 0.0f));

    // Clear empties the array but leaves it created, so it can be filled and scheduled again.
    transforms.Add(second);
    engine::ScheduleParallel(MoveJob{Vector3(0.0f, 1.0f, 0.0f)}, transforms);
    transforms.Dispose();
    ExpectNear(second->position(), Vector3(0.0f, 3.0f, 0.0f));
}

TEST(TransformAccessFrameTest, WritesOfAJobNobodyCompletesLandAtTheEndOfTheFrame)
{
    engine::testing::Harness harness;
    Transform* transform = GameObject::Create("t")->transform();
    TransformAccessArray transforms(1);
    transforms.Add(transform);

    const JobHandle handle = engine::ScheduleParallel(MoveJob{Vector3(0.0f, 0.0f, 1.0f)}, transforms);
    // Waits without calling Complete, since that would apply the writes. The loop relies on worker
    // threads to run the job, and so on the scheduler not being left single-threaded.
    while (!handle.IsCompleted())
        std::this_thread::yield();
    {
        SCOPED_TRACE("a finished job's writes wait for the main thread");
        ExpectNear(transform->position(), Vector3::zero());
    }

    // Ending the frame applies the finished job's writes, although nobody completed its handle.
    harness.Step();
    ExpectNear(transform->position(), Vector3(0.0f, 0.0f, 1.0f));
    transforms.Dispose();
}

TEST(TransformAccessArrayTest, MisuseIsAClearError)
{
    engine::testing::Harness harness;
    Transform* transform = GameObject::Create("t")->transform();

    // A default-constructed array reports length 0 but has no list behind it, so adding,
    // scheduling and disposing all throw.
    TransformAccessArray none;
    EXPECT_FALSE(none.isCreated());
    EXPECT_EQ(none.length(), 0);
    EXPECT_THROW(none.Add(transform), engine::InvalidOperationException);
    EXPECT_THROW(engine::ScheduleParallel(MoveJob{}, none), engine::InvalidOperationException);
    EXPECT_THROW(none.Dispose(), engine::InvalidOperationException);

    EXPECT_THROW(TransformAccessArray(-1), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(TransformAccessArray(1, static_cast<Allocator>(7)), engine::ArgumentException);

    TransformAccessArray transforms(2, Allocator::TempJob);
    transforms.Add(transform);
    // Bounds follow the length, not the capacity: there is room for two entries, but only index 0
    // is filled.
    EXPECT_THROW(transforms[1], engine::IndexOutOfRangeException);
    EXPECT_THROW(transforms[-1], engine::IndexOutOfRangeException);
    EXPECT_THROW(transforms.RemoveAtSwapBack(1), engine::IndexOutOfRangeException);

    const TransformAccessArray copy = transforms;
    transforms.Dispose();
    EXPECT_FALSE(copy.isCreated()) << "copies share the list";
    // Unlike the default-constructed array above, which answers 0, a disposed one refuses to give
    // a length.
    EXPECT_THROW(copy.length(), engine::InvalidOperationException);
    EXPECT_THROW(transforms.Add(transform), engine::InvalidOperationException);
    // Thrown by the scheduling call itself, on the calling thread, rather than logged later from
    // inside a job.
    EXPECT_THROW(engine::ScheduleParallel(MoveJob{}, transforms), engine::InvalidOperationException);
    EXPECT_THROW(transforms.Dispose(), engine::InvalidOperationException);
}

TEST(TransformAccessArrayTest, AnArrayNeverDisposedIsReportedAsALeak)
{
    engine::testing::Harness harness;
    engine::LogCapture log;
    // The same check covers both array types, and the baseline again allows for leaks from earlier
    // tests.
    const int before = engine::NativeArrayLeakCheck();
    TransformAccessArray leaked(6, Allocator::TempJob);
    leaked.Add(GameObject::Create("t")->transform());
    log.Clear();

    // One leaked transform array raises the count by exactly one, so storage it may hold inside is
    // not reported separately.
    EXPECT_EQ(engine::NativeArrayLeakCheck(), before + 1);
    int named = 0;
    // The message gives the capacity, 6, and not the length, which is 1 here.
    for (const std::string& message : log.messages(engine::LogType::Error))
        if (message ==
            "TransformAccessArray leak: a TransformAccessArray of capacity 6 (TempJob) was never disposed")
            ++named;
    EXPECT_EQ(named, 1);
    leaked.Dispose();
    EXPECT_EQ(engine::NativeArrayLeakCheck(), before);
}

} // namespace
