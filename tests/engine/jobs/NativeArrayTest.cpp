/*
 * Checks that copies of a native array are handles to one shared allocation: disposing through one
 * copy ends the others, and a stale copy stays dead after its slot is handed out again.
 * Construction errors, debug-only element checks and the report on arrays still alive are covered
 * too. The last test shuts down the process-wide job scheduler and then uses it again, so tests
 * that run later still find it working.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/LogCapture.h"
#include "engine/jobs/JobScheduler.h"
#include "engine/jobs/Jobs.h"
#include "engine/jobs/NativeArray.h"

namespace {

using engine::Allocator;
using engine::NativeArray;

TEST(NativeArrayTest, StartsZeroFilledWithItsLengthForEveryAllocator)
{
    for (Allocator allocator : {Allocator::Temp, Allocator::TempJob, Allocator::Persistent}) {
        SCOPED_TRACE(engine::ToString(allocator));
        NativeArray<double> values(5, allocator);
        EXPECT_TRUE(values.IsCreated());
        ASSERT_EQ(values.Length(), 5);
        for (int i = 0; i < values.Length(); ++i)
            EXPECT_EQ(values[i], 0.0);
        values.Dispose();
    }
}

TEST(NativeArrayTest, CopiesShareElementsAndDisposingOneDisposesAll)
{
    NativeArray<int> original(3, Allocator::Persistent);
    NativeArray<int> copy = original;
    copy[1] = 42;
    EXPECT_EQ(original[1], 42);

    original.Dispose();
    EXPECT_FALSE(original.IsCreated());
    EXPECT_FALSE(copy.IsCreated());
    EXPECT_THROW(copy.Length(), engine::InvalidOperationException);
    EXPECT_THROW(original.Length(), engine::InvalidOperationException);
    EXPECT_THROW(copy.Dispose(), engine::InvalidOperationException);
    EXPECT_THROW(original.Dispose(), engine::InvalidOperationException);
}

TEST(NativeArrayTest, StaleCopyStaysDisposedWhenItsSlotIsReused)
{
    NativeArray<int> first(4, Allocator::Temp);
    NativeArray<int> stale = first;
    first.Dispose();
    NativeArray<int> second(4, Allocator::Temp); // takes the freed slot
    EXPECT_FALSE(stale.IsCreated());
    // If a handle were matched by slot alone, this call would free the elements of second. It has
    // to be refused even though the slot is live again.
    EXPECT_THROW(stale.Dispose(), engine::InvalidOperationException);
    EXPECT_TRUE(second.IsCreated());
    second.Dispose();
}

TEST(NativeArrayTest, DefaultArrayIsEmptyAndCannotBeDisposed)
{
    NativeArray<float> empty;
    EXPECT_FALSE(empty.IsCreated());
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_THROW(empty.Dispose(), engine::InvalidOperationException);
}

TEST(NativeArrayTest, ZeroLengthArrayIsCreatedAndMustBeDisposed)
{
    // Length 0 does not mean "not created": unlike a default-constructed array, this one holds an
    // allocation that has to be released.
    NativeArray<float> empty(0, Allocator::TempJob);
    EXPECT_TRUE(empty.IsCreated());
    EXPECT_EQ(empty.Length(), 0);
    empty.Dispose();
    EXPECT_FALSE(empty.IsCreated());
}

TEST(NativeArrayTest, RejectsNegativeLengthAndUnknownAllocator)
{
    EXPECT_THROW(NativeArray<int>(-1, Allocator::Persistent), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(NativeArray<int>(2, static_cast<Allocator>(17)), engine::ArgumentException);
}

#ifndef NDEBUG
TEST(NativeArrayTest, ElementAccessChecksBoundsAndDisposalInDebugBuilds)
{
    NativeArray<int> values(2, Allocator::Persistent);
    // A const reference to the same object, so that the const element operator is checked as well.
    const NativeArray<int>& readOnly = values;
    EXPECT_THROW(values[2], engine::IndexOutOfRangeException);
    EXPECT_THROW(values[-1], engine::IndexOutOfRangeException);
    EXPECT_THROW(readOnly[2], engine::IndexOutOfRangeException);
    EXPECT_THROW(NativeArray<int>()[0], engine::IndexOutOfRangeException);

    NativeArray<int> copy = values;
    values.Dispose();
    // Index 0 was in range before the disposal, so it is the disposal check that throws here, with
    // a different exception type from a bad index.
    EXPECT_THROW(copy[0], engine::InvalidOperationException);
    EXPECT_THROW(readOnly[0], engine::InvalidOperationException);
}
#endif

TEST(NativeArrayTest, LeakCheckNamesEveryArrayNotDisposed)
{
    engine::LogCapture log;
    // The baseline allows for arrays that other tests in this process left alive.
    const int before = engine::NativeArrayLeakCheck();
    NativeArray<float> leaked(8, Allocator::Persistent);
    NativeArray<int> disposed(3, Allocator::Temp);
    disposed.Dispose();
    // The baseline check logs its own errors. Without this call, two earlier leaks would give 2 +
    // 3 messages instead of the 3 expected below.
    log.Clear();

    EXPECT_EQ(engine::NativeArrayLeakCheck(), before + 1);
    const auto errors = log.messages(engine::LogType::Error);
    ASSERT_EQ(errors.size(), static_cast<std::size_t>(before + 1));
    int named = 0;
    for (const std::string& message : errors)
        if (message == "NativeArray leak: a NativeArray<float> of 8 elements (Persistent) was never disposed")
            ++named;
    EXPECT_EQ(named, 1);
    EXPECT_TRUE(leaked.IsCreated()) << "the check only reports";
    leaked.Dispose();
    EXPECT_EQ(engine::NativeArrayLeakCheck(), before);
}

struct FillJob
{
    // Held by value, yet writes reach the caller's array because copies share elements. Each index
    // writes just its own element, so parallel calls do not collide.
    NativeArray<int> values;
    void Execute(int index) { values[index] = index; }
};

TEST(NativeArrayTest, ShutdownReportsAndFreesLeaksAndTheSchedulerRunsAgainAfterwards)
{
    engine::LogCapture log;
    NativeArray<int> leaked(16, Allocator::TempJob);
    engine::JobHandle pending = engine::ScheduleParallel(FillJob{leaked}, leaked.Length(), 4);

    // The pending job still holds a copy of the leaked array, so it has to finish before the
    // elements are freed.
    engine::JobScheduler::Instance().Shutdown();

    EXPECT_TRUE(pending.IsCompleted()) << "shutdown completes scheduled jobs first";
    const auto errors = log.messages(engine::LogType::Error);
    int named = 0;
    for (const std::string& message : errors)
        if (message == "NativeArray leak: a NativeArray<int> of 16 elements (TempJob) was never disposed")
            ++named;
    EXPECT_EQ(named, 1);
    EXPECT_FALSE(leaked.IsCreated());
    // Zero rather than a baseline: shutdown leaves no array alive, whichever test created it.
    EXPECT_EQ(engine::NativeArrayLeakCheck(), 0);

    NativeArray<int> values(10, Allocator::TempJob);
    engine::ScheduleParallel(FillJob{values}, values.Length(), 3).Complete();
    // New arrays start at zero, so a 9 in the last element shows that the job really ran after the
    // shutdown.
    EXPECT_EQ(values[9], 9);
    values.Dispose();
}

} // namespace
