/*
 * Schedules small jobs on the shared JobScheduler and checks their results, order and handles, in
 * threaded and single-threaded mode. A job is a plain struct whose NativeArray fields refer to the
 * same memory as the test's own arrays, so results written by the job can be read by the caller.
 * Each test must complete the handle, or the last one of a chain, before it reads or disposes
 * those arrays. The mode and thread count belong to the one scheduler instance, so whatever
 * changes them puts them back.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/LogCapture.h"
#include "engine/jobs/Jobs.h"

namespace {

using engine::Allocator;
using engine::JobHandle;
using engine::JobScheduler;
using engine::NativeArray;

// Counts visits per index as well as computing a result, because an index run twice would give the
// same output and go unnoticed. The added 0.5 makes even a zero input produce a nonzero output.
struct SquareJob
{
    NativeArray<float> input;
    NativeArray<float> output;
    NativeArray<int> visits;

    // Touches only the elements at its own index, so batches on different threads need no lock.
    void Execute(int index)
    {
        output[index] = input[index] * input[index] + 0.5f;
        visits[index] += 1;
    }
};

struct FillJob
{
    NativeArray<int> values;
    void Execute(int index) { values[index] = index; }
};

struct DoubleJob
{
    NativeArray<int> values;
    // Doubles in place, so the outcome depends on running after the fill.
    void Execute(int index) { values[index] *= 2; }
};

struct SumJob
{
    NativeArray<int> values;
    NativeArray<long long> sum;

    void Execute()
    {
        // Needs more than 32 bits: the chain test adds up to 9,999,900,000.
        long long total = 0;
        for (int i = 0; i < values.Length(); ++i)
            total += values[i];
        sum[0] = total;
    }
};

// Appends `id` to a log whose entry 0 is the number of entries written after it.
struct StepJob
{
    NativeArray<int> log;
    int id = 0;

    void Execute()
    {
        // With two entries written, log[0] is 2, so the id goes into slot 3 and the count becomes
        // 3. Nothing here is atomic, so jobs sharing a log must be ordered by dependencies or by
        // single-threaded mode. The array needs one slot more than its entries.
        log[log[0] + 1] = id;
        ++log[0];
    }
};

// Appends each index to the same kind of log.
struct OrderJob
{
    NativeArray<int> log;

    // The shared counter makes this unfit for parallel batches on several threads; it is used with
    // the sequential Schedule, or with ScheduleParallel in single-threaded mode.
    void Execute(int index)
    {
        log[log[0] + 1] = index;
        ++log[0];
    }
};

struct CountJob
{
    NativeArray<int> count;
    void Execute() { ++count[0]; }
};

struct ThrowingJob
{
    void Execute() { throw engine::InvalidOperationException("the job failed"); }
};

// Bigger than a record's inline storage, so it is kept on the heap.
struct BigJob
{
    std::array<int, 200> table{};
    NativeArray<int> output;
    // Indices past the table wrap around, so the output can be longer than the table.
    void Execute(int index) { output[index] = table[static_cast<std::size_t>(index) % table.size()]; }
};

// Copies out the entries after the count slot; a count of 0 gives an empty vector. Call it once
// the jobs writing the log are complete.
std::vector<int> LogEntries(const NativeArray<int>& log)
{
    std::vector<int> entries;
    for (int i = 0; i < log[0]; ++i)
        entries.push_back(log[i + 1]);
    return entries;
}

// Runs each of its tests twice, with the parameter true meaning single-threaded. TearDown returns
// the shared scheduler to threaded mode for whatever test comes next.
class JobSchedulerModes : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override { JobScheduler::Instance().SetSingleThreaded(GetParam()); }
    void TearDown() override { JobScheduler::Instance().SetSingleThreaded(false); }
};

INSTANTIATE_TEST_SUITE_P(Modes, JobSchedulerModes, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "SingleThreaded" : "Threaded";
                         });

TEST_P(JobSchedulerModes, ParallelForResultsEqualASerialRun)
{
    struct Case
    {
        int length;
        int batchSize;
    };
    // Covers no work at all, a batch as long as the range, a batch longer than it, and uneven
    // splits: 1000 by 7 leaves a last batch of 6, and 4097 by 32 leaves one of a single index.
    const Case cases[] = {{0, 1},     {1, 1},       {1000, 1},    {1000, 7},
                          {1000, 64}, {1000, 1000}, {1000, 5000}, {4097, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << ", batch " << c.batchSize);
        SquareJob job{NativeArray<float>(c.length, Allocator::TempJob),
                      NativeArray<float>(c.length, Allocator::TempJob),
                      NativeArray<int>(c.length, Allocator::TempJob)};
        std::vector<float> expected(static_cast<std::size_t>(c.length));
        for (int i = 0; i < c.length; ++i) {
            // Inputs are quarter steps from 0 to 24, whose squares are exact in float, so the
            // results can be compared with plain equality.
            job.input[i] = static_cast<float>(i % 97) * 0.25f;
            expected[static_cast<std::size_t>(i)] = job.input[i] * job.input[i] + 0.5f;
        }

        JobHandle handle = engine::ScheduleParallel(job, c.length, c.batchSize);
        handle.Complete();

        EXPECT_TRUE(handle.IsCompleted());
        // Mismatches are counted so that a broken run gives one failure rather than thousands.
        int wrong = 0;
        for (int i = 0; i < c.length; ++i)
            if (job.output[i] != expected[static_cast<std::size_t>(i)] || job.visits[i] != 1) ++wrong;
        EXPECT_EQ(wrong, 0) << "every index runs exactly once";
        job.input.Dispose();
        job.output.Dispose();
        job.visits.Dispose();
    }
}

TEST_P(JobSchedulerModes, SequentialScheduleRunsEveryIndexInOrder)
{
    // One slot for the count and 300 for the entries, with one to spare.
    NativeArray<int> log(302, Allocator::TempJob);
    engine::Schedule(OrderJob{log}, 300).Complete();
    std::vector<int> expected(300);
    for (int i = 0; i < 300; ++i)
        expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(LogEntries(log), expected);
    log.Dispose();
}

TEST_P(JobSchedulerModes, ChainOfThreeRunsInDependencyOrder)
{
    // Repeated so that a missing wait on the threaded scheduler shows up as a wrong sum.
    constexpr int LENGTH = 100000;
    for (int round = 0; round < 20; ++round) {
        NativeArray<int> values(LENGTH, Allocator::TempJob);
        NativeArray<long long> sum(1, Allocator::TempJob);
        NativeArray<int> log(4, Allocator::TempJob);

        const JobHandle fill = engine::ScheduleParallel(FillJob{values}, LENGTH, 256);
        // The log steps sit between the array jobs, so each link waits for the one before. That
        // keeps the log free of concurrent writes and records the order.
        const JobHandle logFill = engine::Schedule(StepJob{log, 1}, fill);
        const JobHandle twice = engine::ScheduleParallel(DoubleJob{values}, LENGTH, 256, logFill);
        const JobHandle logTwice = engine::Schedule(StepJob{log, 2}, twice);
        const JobHandle total = engine::Schedule(SumJob{values, sum}, logTwice);
        const JobHandle last = engine::Schedule(StepJob{log, 3}, total);
        // Completing the last handle is enough, since it depends on the whole chain.
        last.Complete();

        // Doubling 0 to LENGTH - 1 turns the sum n(n - 1) / 2 into n(n - 1). A doubling that ran
        // ahead of the fill would leave a smaller sum.
        ASSERT_EQ(sum[0], static_cast<long long>(LENGTH) * (LENGTH - 1)) << "round " << round;
        ASSERT_EQ(LogEntries(log), (std::vector<int>{1, 2, 3})) << "round " << round;
        EXPECT_TRUE(fill.IsCompleted());
        EXPECT_TRUE(twice.IsCompleted());
        values.Dispose();
        sum.Dispose();
        log.Dispose();
    }
}

TEST_P(JobSchedulerModes, CombinedDependenciesWaitForEveryHandle)
{
    constexpr int LENGTH = 20000;
    NativeArray<int> values(LENGTH, Allocator::TempJob);
    NativeArray<long long> sum(1, Allocator::TempJob);
    NativeArray<int> log(8, Allocator::TempJob);

    const JobHandle fill = engine::ScheduleParallel(FillJob{values}, LENGTH, 100);
    const JobHandle first = engine::Schedule(StepJob{log, 1});
    // Depends on the first step because both write to the same log.
    const JobHandle second = engine::Schedule(StepJob{log, 2}, first);
    const JobHandle pair = JobHandle::CombineDependencies(fill, second);
    // Mixes in a default handle, which counts as complete, and a handle already contained in the
    // pair. Neither may upset the wait.
    const JobHandle triple = JobHandle::CombineDependencies(pair, JobHandle(), fill);
    // The vector form takes a combined handle together with one it already covers indirectly,
    // through second.
    const JobHandle spanned = JobHandle::CombineDependencies(std::vector<JobHandle>{triple, first});
    const JobHandle total = engine::Schedule(SumJob{values, sum}, spanned);
    total.Complete();

    EXPECT_EQ(sum[0], static_cast<long long>(LENGTH) * (LENGTH - 1) / 2);
    EXPECT_EQ(LogEntries(log), (std::vector<int>{1, 2}));
    for (const JobHandle& handle : {fill, first, second, pair, triple, spanned})
        EXPECT_TRUE(handle.IsCompleted());
    values.Dispose();
    sum.Dispose();
    log.Dispose();
}

TEST_P(JobSchedulerModes, CompletingTwiceRunsTheJobOnce)
{
    NativeArray<int> count(1, Allocator::TempJob);
    const JobHandle handle = engine::Schedule(CountJob{count});
    handle.Complete();
    handle.Complete();
    EXPECT_TRUE(handle.IsCompleted());
    EXPECT_EQ(count[0], 1);
    count.Dispose();
}

TEST_P(JobSchedulerModes, DefaultHandleIsCompleteAndCompletingItDoesNothing)
{
    const JobHandle none;
    EXPECT_TRUE(none.IsCompleted());
    none.Complete();
    EXPECT_TRUE(JobHandle::CombineDependencies(none, none).IsCompleted());

    NativeArray<int> count(1, Allocator::TempJob);
    // A default handle as dependency adds no wait.
    const JobHandle handle = engine::Schedule(CountJob{count}, none);
    handle.Complete();
    EXPECT_EQ(count[0], 1);
    count.Dispose();
}

TEST_P(JobSchedulerModes, ExceptionInAJobIsLoggedAndDependentsStillRun)
{
    // Created before scheduling, so that it is in place whenever the job throws.
    engine::LogCapture log;
    NativeArray<int> count(1, Allocator::TempJob);
    const JobHandle failing = engine::Schedule(ThrowingJob{});
    const JobHandle after = engine::Schedule(CountJob{count}, failing);
    // A dependency waits for the earlier job to finish, not to succeed, so the counter still runs.
    // Complete does not rethrow the job's exception either.
    after.Complete();

    EXPECT_TRUE(failing.IsCompleted());
    EXPECT_EQ(count[0], 1);
    const auto exceptions = log.messages(engine::LogType::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("ThrowingJob"), std::string::npos) << exceptions[0];
    EXPECT_NE(exceptions[0].find("the job failed"), std::string::npos) << exceptions[0];
    count.Dispose();
}

TEST_P(JobSchedulerModes, JobLargerThanTheInlineStorageRuns)
{
    BigJob job;
    for (std::size_t i = 0; i < job.table.size(); ++i)
        job.table[i] = static_cast<int>(i * 3);
    job.output = NativeArray<int>(450, Allocator::TempJob);
    engine::ScheduleParallel(job, 450, 16).Complete();
    EXPECT_EQ(job.output[0], 0);
    // Last entry of the table: 199 * 3 = 597. Index 449 below wraps to 449 % 200 = 49, giving 147.
    EXPECT_EQ(job.output[199], 597);
    EXPECT_EQ(job.output[449], 147);
    job.output.Dispose();
}

TEST_P(JobSchedulerModes, InvalidLengthOrBatchSizeIsRejected)
{
    NativeArray<int> values(4, Allocator::TempJob);
    struct Case
    {
        int length;
        int batchSize;
    };
    // A length of 0 is missing here because it is valid, as the parallel-for cases show.
    for (const Case& c : {Case{-1, 1}, Case{4, 0}, Case{4, -3}}) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << ", batch " << c.batchSize);
        // The throw comes from the scheduling call itself, so there is no handle to complete
        // before the array is disposed.
        EXPECT_THROW(engine::ScheduleParallel(FillJob{values}, c.length, c.batchSize),
                     engine::ArgumentOutOfRangeException);
    }
    EXPECT_THROW(engine::Schedule(FillJob{values}, -1), engine::ArgumentOutOfRangeException);
    values.Dispose();
}

// For behaviour that holds only in single-threaded mode, where jobs wait until something completes
// them.
class SingleThreadedJobs : public testing::Test
{
protected:
    void SetUp() override { JobScheduler::Instance().SetSingleThreaded(true); }
    void TearDown() override { JobScheduler::Instance().SetSingleThreaded(false); }
};

TEST_F(SingleThreadedJobs, JobsRunInScheduleOrderOnlyWhenCompleted)
{
    NativeArray<int> log(8, Allocator::TempJob);
    const JobHandle first = engine::Schedule(StepJob{log, 1});
    const JobHandle second = engine::Schedule(StepJob{log, 2});
    // Depends on first only, which leaves second unrelated to it.
    const JobHandle third = engine::Schedule(StepJob{log, 3}, first);
    const JobHandle fourth = engine::Schedule(StepJob{log, 4});

    EXPECT_FALSE(first.IsCompleted());
    EXPECT_EQ(log[0], 0) << "nothing runs before a completion";

    // Completing third also runs second, though it is no dependency, because pending jobs run in
    // schedule order up to the requested one.
    third.Complete();
    EXPECT_EQ(LogEntries(log), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_FALSE(fourth.IsCompleted()) << "jobs scheduled after the completed one wait";

    fourth.Complete();
    EXPECT_EQ(LogEntries(log), (std::vector<int>{1, 2, 3, 4}));
    log.Dispose();
}

TEST_F(SingleThreadedJobs, ParallelForRunsIndicesInIncreasingOrder)
{
    NativeArray<int> log(52, Allocator::TempJob);
    // Fifty indices in batches of 3 make 16 full batches and one of 2; the log shows that the
    // batches follow each other in order.
    engine::ScheduleParallel(OrderJob{log}, 50, 3).Complete();
    std::vector<int> expected(50);
    for (int i = 0; i < 50; ++i)
        expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(LogEntries(log), expected);
    log.Dispose();
}

TEST_F(SingleThreadedJobs, CompletedHandleStaysCompletedWhenItsRecordIsReused)
{
    NativeArray<int> count(1, Allocator::TempJob);
    const JobHandle done = engine::Schedule(CountJob{count});
    done.Complete();
    // If this job takes over the record of the finished one, the old handle must still read as
    // complete and must not stand for the new job.
    const JobHandle pending = engine::Schedule(CountJob{count});

    EXPECT_TRUE(done.IsCompleted());
    EXPECT_FALSE(pending.IsCompleted());
    done.Complete();
    EXPECT_EQ(count[0], 1) << "completing the old handle does not run the new job";
    pending.Complete();
    EXPECT_EQ(count[0], 2);
    count.Dispose();
}

TEST_F(SingleThreadedJobs, SwitchingModeCompletesPendingJobs)
{
    NativeArray<int> count(1, Allocator::TempJob);
    const JobHandle pending = engine::Schedule(CountJob{count});
    // The switch itself runs what is pending, so the count can be read without calling Complete.
    JobScheduler::Instance().SetSingleThreaded(false);
    EXPECT_TRUE(pending.IsCompleted());
    EXPECT_EQ(count[0], 1);
    count.Dispose();
}

TEST(JobSchedulerTest, ThreadCountIsAtLeastOne)
{
    JobScheduler& scheduler = JobScheduler::Instance();
    // Kept so that the shared scheduler can be given its thread count back at the end.
    const int original = scheduler.threadCount();
    EXPECT_GE(original, 1);
    EXPECT_THROW(scheduler.SetThreadCount(0), engine::ArgumentOutOfRangeException);
    // A rejected count leaves the current one in place.
    EXPECT_EQ(scheduler.threadCount(), original);

    for (int count : {1, 2}) {
        scheduler.SetThreadCount(count);
        EXPECT_EQ(scheduler.threadCount(), count);
        NativeArray<int> values(1000, Allocator::TempJob);
        NativeArray<long long> sum(1, Allocator::TempJob);
        const JobHandle fill = engine::ScheduleParallel(FillJob{values}, 1000, 10);
        engine::Schedule(SumJob{values, sum}, fill).Complete();
        // The sum of 0 to 999 is 499,500, whatever the number of threads.
        EXPECT_EQ(sum[0], 999LL * 1000 / 2) << count << " threads";
        values.Dispose();
        sum.Dispose();
    }
    scheduler.SetThreadCount(original);
}

} // namespace
