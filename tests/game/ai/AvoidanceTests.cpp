// Crowd avoidance: the job over the snapshot equals a serial run, the push rules, the registry's
// growth beyond its arrays, registration without a manager, and characters pushing each other apart.

#include "AITestSupport.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/jobs/Jobs.h"
#include "engine/jobs/NativeArray.h"
#include "game/ai/AvoidanceJob.h"

namespace {

using namespace aitest;
using Vexmoor::AvoidanceData;
using Vexmoor::AvoidanceJob;
using Vexmoor::AvoidanceManager;

// An avoidance element whose values the test sets.
class FakeElement final : public Vexmoor::Script, public virtual Vexmoor::IAvoidanceElement
{
public:
    AvoidanceData data;
    // The start value (-1, -1, -1) tells an element that was handed a zero push from one that was
    // not called at all.
    Vector3 push{-1, -1, -1};
    // Counts the SetAvoidance calls, so a test can tell how many frames delivered a push, whatever
    // its value.
    int pushes = 0;

    Vector3 GetVelocity() const override { return data.velocity; }
    Vector3 GetCenter() const override { return data.position; }
    Vector3 GetForward() const override { return data.forward; }
    float GetRadius() const override { return data.radius; }
    float GetHeight() const override { return data.heigth; }
    std::int32_t GetMask() const override { return data.mask; }
    bool IsAvoidanceActive() const override { return data.isAvoidanceActive; }
    void SetAvoidance(const Vector3& value) override
    {
        push = value;
        ++pushes;
    }
};

// The defaults describe a standard neighbour: radius 0.5, height 2, active, mask 1, facing
// forward. Two such entries overlap when their centres are less than 1 m apart on the ground.
AvoidanceData Entry(const Vector3& position, const Vector3& velocity, float radius = 0.5f,
                    float height = 2.0f, bool active = true, std::int32_t mask = 1,
                    const Vector3& forward = Vector3::forward())
{
    AvoidanceData data;
    data.position = position;
    data.velocity = velocity;
    data.forward = forward;
    data.radius = radius;
    data.heigth = height;
    data.mask = mask;
    data.isAvoidanceActive = active;
    return data;
}

// A fixed pseudo-random crowd packed tightly enough that most entries overlap someone.
std::vector<AvoidanceData> Crowd(int count)
{
    std::vector<AvoidanceData> crowd;
    // The state must not be zero: shifting and xoring zero gives zero again, and every value after
    // it would be the same.
    std::uint32_t state = 2463534242u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The remainder keeps four decimals, so next() gives 0 to 0.9999 and does not reach 1.
        return static_cast<float>(state % 10000u) / 10000.0f;
    };
    // Positions fall in a 12 by 12 m area, radii between 0.3 and 0.7 m and heights between 1.5 and
    // 2.5 m. About four in five entries are active and nine in ten carry mask 1, so the neighbour
    // filters get work too.
    for (int i = 0; i < count; ++i)
        crowd.push_back(Entry({next() * 12.0f, next() * 3.0f, next() * 12.0f},
                              {next() * 4 - 2, 0, next() * 4 - 2}, 0.3f + next() * 0.4f, 1.5f + next(),
                              next() > 0.2f, next() > 0.1f ? 1 : 2,
                              Vector3(next() - 0.5f, 0, next() - 0.5f).normalized()));
    return crowd;
}

class AvoidanceTest : public AITest
{
protected:
    FakeElement* Element(const AvoidanceData& data)
    {
        // The component gets its data before it is handed to the manager, so it is not registered
        // with default values.
        auto* element = engine::GameObject::Create("Element")->AddComponent<FakeElement>();
        element->data = data;
        AvoidanceManager::Add(element);
        return element;
    }
};

// The job finds its neighbours through a grid; the serial run scans every entry.
TEST_F(AvoidanceTest, TheParallelJobGivesTheSerialRunsPushes)
{
    std::vector<AvoidanceData> crowd = Crowd(500);
    // Far away, huge and broken positions find their cells too.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // This entry and the next share one position, so they overlap each other although both lie
    // billions of metres from the crowd. The grid has to bring them together just as the full scan
    // does.
    crowd.push_back(Entry({3e9f, 0, -3e9f}, {1, 0, 0}));
    crowd.push_back(Entry({3e9f, 0, -3e9f}, {0, 0, 1}));
    crowd.push_back(Entry({nan, 0, 5}, {1, 0, 0}));
    crowd.push_back(Entry({5, 0, 5}, {1, 0, 0}, std::numeric_limits<float>::infinity()));
    const int count = static_cast<int>(crowd.size());
    engine::NativeArray<AvoidanceData> data(count, engine::Allocator::TempJob);
    engine::NativeArray<Vector3> result(count, engine::Allocator::TempJob);
    // The length is a power of two because the bucket mask below is the length minus one: 1024
    // gives 1023, ten set bits. With another length the mask would skip some buckets.
    engine::NativeArray<std::int32_t> heads(1024, engine::Allocator::TempJob);
    engine::NativeArray<std::int32_t> next(count, engine::Allocator::TempJob);
    for (int i = 0; i < count; ++i)
        data[i] = crowd[static_cast<std::size_t>(i)];
    AvoidanceJob job;
    job.avoidances = data;
    job.count = count;
    job.result = result;
    job.heads = heads;
    job.next = next;
    job.bucketMask = heads.Length() - 1;
    // BuildGrid takes the copied snapshot and the two index arrays and returns the cell size the
    // job needs. It therefore runs after the copy loop and before the job is scheduled.
    job.cellSize = AvoidanceJob::BuildGrid(data, count, AvoidanceManager::MIN_CELL_SIZE, heads, next);
    // Complete waits for the batches to end. The results may be read, and the arrays disposed,
    // after that point.
    engine::ScheduleParallel(job, count, AvoidanceManager::JOB_BATCH_SIZE).Complete();

    int pushed = 0;
    for (int a = 0; a < count; ++a) {
        const Vector3 serial = AvoidanceJob::Push(crowd.data(), count, a);
        // The comparison is exact, with no tolerance: the job has to choose the same neighbour as
        // the serial scan and do the same arithmetic. A NaN on either side fails too, since NaN
        // does not equal itself.
        EXPECT_EQ(result[a].x, serial.x) << a;
        EXPECT_EQ(result[a].y, serial.y) << a;
        EXPECT_EQ(result[a].z, serial.z) << a;
        if (serial.sqrMagnitude() > 0.0f) ++pushed;
    }
    // With 504 entries at least 127 must be pushed. Otherwise the two runs could agree merely
    // because both returned zeros.
    EXPECT_GT(pushed, count / 4) << "the crowd is dense enough to test anything";
    data.Dispose();
    result.Dispose();
    heads.Dispose();
    next.Dispose();
}

// Each row gives a small crowd and the push expected for its entry 0. The strength is the centre
// distance over the own radius, capped at 1, times the own speed, times 1.3. At distance 0.25 with
// radius 0.5 and speed 2 that is 0.5 * 2 * 1.3 = 1.3; at distance 0.6 the ratio 1.2 is capped,
// which gives 2.6.
TEST_F(AvoidanceTest, PushRules)
{
    const Vector3 still;
    // The length of this vector is the factor 2 in the expected pushes.
    const Vector3 walking(0, 0, 2);
    struct Case
    {
        const char* name;
        std::vector<AvoidanceData> entries;
        Vector3 push; // of entry 0
    } cases[] = {
        {"standing still, however deep the overlap",
         {Entry({0, 0, 0}, still), Entry({0.1f, 0, 0}, still)},
         {}},
        {"away from the neighbour, by the centre distance over the own radius",
         {Entry({0, 0, 0}, walking), Entry({0.25f, 0, 0}, still)},
         {-0.5f * 2 * 1.3f, 0, 0}},
        {"coincident centres: along the own facing at full strength",
         {Entry({0, 0, 0}, walking, 0.5f, 2.0f, true, 1, {1, 0, 0}), Entry({0, 0, 0}, still)},
         {2 * 1.3f, 0, 0}},
        {"only the first overlapping neighbour counts",
         {Entry({0, 0, 0}, walking), Entry({0, 0, 0.6f}, still), Entry({-0.6f, 0, 0}, still)},
         {0, 0, -2 * 1.3f}},
        {"heights apart by more than their sum",
         {Entry({0, 0, 0}, walking), Entry({0.2f, 4.1f, 0}, still)},
         {}},
        {"masks that share no bit",
         {Entry({0, 0, 0}, walking), Entry({0.2f, 0, 0}, still, 0.5f, 2, true, 2)},
         {}},
        {"an inactive neighbour pushes nobody",
         {Entry({0, 0, 0}, walking), Entry({0.2f, 0, 0}, still, 0.5f, 2, false)},
         {}},
        {"an inactive element is still pushed",
         {Entry({0, 0, 0}, walking, 0.5f, 2, false), Entry({0.5f, 0, 0}, still)},
         {-2 * 1.3f, 0, 0}},
        {"no radius and no separation: no direction, no push",
         {Entry({0, 0, 0}, walking, 0.0f, 2, true, 1, {0, 0, 0}), Entry({0, 0, 0}, still)},
         {}},
    };
    for (const Case& c : cases) {
        const Vector3 push = AvoidanceJob::Push(c.entries.data(), static_cast<int>(c.entries.size()), 0);
        // The last row has zero distance, zero radius and no facing, where a plain division would
        // be 0 / 0. The check names that failure directly.
        EXPECT_FALSE(std::isnan(push.x) || std::isnan(push.z)) << c.name;
        EXPECT_NEAR(push.x, c.push.x, 1e-4f) << c.name;
        EXPECT_NEAR(push.y, c.push.y, 1e-4f) << c.name;
        EXPECT_NEAR(push.z, c.push.z, 1e-4f) << c.name;
    }
}

TEST_F(AvoidanceTest, MoreElementsThanTheArraysHoldGrowThemAndGetTheirPushesAFrameLater)
{
    // The capacity check after the first step proves growth only if the arrays start below 250, so
    // the starting size is pinned here.
    ASSERT_EQ(avoidance->Capacity(), AvoidanceManager::DEFAULT_BUFFER_SIZE);
    const std::vector<AvoidanceData> crowd = Crowd(250);
    std::vector<FakeElement*> elements;
    for (const AvoidanceData& data : crowd)
        elements.push_back(Element(data));
    ASSERT_EQ(avoidance->Count(), 250);

    h.Step(); // snapshot and job
    EXPECT_GE(avoidance->Capacity(), 250);
    // The first step hands out exactly one push per element, although the job for the new snapshot
    // has no results to deliver yet.
    for (FakeElement* element : elements)
        EXPECT_EQ(element->pushes, 1) << "zero for an element that was not in the last snapshot";
    h.Step(); // the pushes of the snapshot
    for (std::size_t a = 0; a < elements.size(); ++a) {
        // Only the first overlapping neighbour counts, so the result depends on the order of the
        // entries. The match with the crowd's order holds because the elements were registered in
        // that order.
        const Vector3 serial =
            AvoidanceJob::Push(crowd.data(), static_cast<int>(crowd.size()), static_cast<int>(a));
        ExpectNear(elements[a]->push, serial, 1e-6f);
    }
}

TEST_F(AvoidanceTest, ElementsLeaveTheTableWhenRemovedOrDestroyed)
{
    FakeElement* first = Element(Entry({0, 0, 0}, {}));
    FakeElement* second = Element(Entry({5, 0, 0}, {}));
    AvoidanceManager::Add(first);
    EXPECT_EQ(avoidance->Count(), 2) << "a second registration of an id is ignored";
    AvoidanceManager::Remove(first);
    EXPECT_EQ(avoidance->Count(), 2) << "removals wait for the manager's frame";
    h.Step();
    EXPECT_EQ(avoidance->Count(), 1);
    // The object of this element still exists; it was only taken out of the table, which is looked
    // up by instance id.
    EXPECT_FALSE(avoidance->Contains(first->GetInstanceID()));
    // This element is destroyed without a call to Remove, so the manager has to drop the dead
    // entry by itself within the next two frames.
    engine::DestroyImmediate(second->gameObject());
    h.Steps(2);
    EXPECT_EQ(avoidance->Count(), 0);
}

TEST_F(AvoidanceTest, AnElementThatStartsWithoutAManagerIsNotRegistered)
{
    engine::DestroyImmediate(avoidance);
    TestCharacter* character = MakeCharacter({0, 0, 0});
    h.Step(); // its avoidance element starts here
    auto* manager = engine::GameObject::Create("Late")->AddComponent<AvoidanceManager>();
    h.Step();
    // The count stays at zero after a full frame with the new manager: an element that found no
    // manager at its start does not try again later.
    EXPECT_EQ(manager->Count(), 0);
    // Destroying a character whose element was not registered must not raise an exception either;
    // the log is checked for that below.
    engine::DestroyImmediate(character->gameObject());
    h.Step();
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u);
}

TEST_F(AvoidanceTest, CharactersWalkingSideBySideArePushedApart)
{
    MakeFloor();
    TestCharacter* left = MakeCharacter({-0.1f, 0, 0}, "Left");
    TestCharacter* right = MakeCharacter({0.1f, 0, 0}, "Right");
    // The bodies would slide apart on their own: only the crowd push separates them here.
    engine::Physics::IgnoreCollision(*left->Controller()->Collider(), *right->Controller()->Collider());
    // The avoidance elements start and register during this step, so the check for their ids has
    // to come after it.
    h.Step();
    ASSERT_TRUE(avoidance->Contains(left->Avoidance()->GetInstanceID()));
    left->blackboard()->speed = 2.0f;
    right->blackboard()->speed = 2.0f;
    h.Steps(5);
    // The left character is pushed towards negative x and the right one towards positive x, each
    // away from the other.
    EXPECT_LT(left->Avoidance()->GetAvoidance().x, 0.0f);
    EXPECT_GT(right->Avoidance()->GetAvoidance().x, 0.0f);
    h.Steps(45);
    const float apart = right->transform()->position().x - left->transform()->position().x;
    EXPECT_GT(apart, 0.8f) << "the two 0.4 m bodies no longer overlap";
    // The 50 frames of 0.02 s make one second, about 2 m at 2 m/s. The bound of 1.5 m shows that
    // the sideways push did not stop the walk forward.
    EXPECT_GT(left->transform()->position().z, 1.5f);
}

} // namespace
