// A parallel-for over 100,000 small items against the same loop run serially, in one process, and
// the cost of scheduling and completing one job (with the allocations it makes once warmed up).

#include "AllocationCounter.h"
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/jobs/Jobs.h"
#include "engine/jobs/TransformAccessArray.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"

namespace {

constexpr int ITEM_COUNT = 100000;

// Input of one step, kept apart from the output type Point so that a run never changes what the
// next one reads.
struct Item
{
    float position[3];
    float velocity[3];
};

struct Point
{
    float x, y, z;
};

// The per-item work: where the item will be after one step, lifted by its distance from the origin.
// Inputs are never overwritten, so every run does the same arithmetic.
inline Point Step(const Item& item, float deltaTime)
{
    Point next{item.position[0] + item.velocity[0] * deltaTime,
               item.position[1] + item.velocity[1] * deltaTime,
               item.position[2] + item.velocity[2] * deltaTime};
    // The distance is taken in the x-z plane, without y. An item at (5, 0, 2) with velocity (1,
    // 0.5, -1) and a step of 0.016 moves to (5.016, 0.008, 1.984), about 5.394 from the origin, so
    // y rises by 0.054 to about 0.062.
    next.y += std::sqrt(next.x * next.x + next.z * next.z) * 0.01f;
    return next;
}

// The loop body shared by the serial and the parallel benchmark. An index reads only its own item
// and writes only its own result, so indices can run in any order and on several threads without a
// lock.
struct StepJob
{
    engine::NativeArray<Item> items;
    engine::NativeArray<Point> results;
    float deltaTime = 0.016f;
    void Execute(int index) { results[index] = Step(items[index], deltaTime); }
};

struct EmptyJob
{
    void Execute() {}
};

// The arrays are allocated as persistent and are not freed by the job: whoever calls this must
// hand the job to DisposeJob() when no scheduled work uses it any more.
StepJob MakeJob()
{
    StepJob job{engine::NativeArray<Item>(ITEM_COUNT, engine::Allocator::Persistent),
                engine::NativeArray<Point>(ITEM_COUNT, engine::Allocator::Persistent)};
    // Items lie on a grid 100 wide: the remainder gives x and the integer division gives z, so
    // item 205 stands at x 5, z 2 and the last one at x 99, z 999.
    for (int i = 0; i < ITEM_COUNT; ++i)
        job.items[i] =
            Item{{static_cast<float>(i % 100), 0.0f, static_cast<float>(i / 100)}, {1.0f, 0.5f, -1.0f}};
    return job;
}

void DisposeJob(StepJob& job)
{
    job.items.Dispose();
    job.results.Dispose();
}

void BM_SerialLoop(benchmark::State& state)
{
    StepJob job = MakeJob();
    for (auto _ : state) {
        for (int i = 0; i < ITEM_COUNT; ++i)
            job.Execute(i);
        // Makes the compiler assume that memory is read here, so the writes to the results cannot
        // be dropped as unused.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * ITEM_COUNT);
    DisposeJob(job);
}
// Real time is measured to match BM_ParallelFor, whose work is spread over other threads. It also
// adds "/real_time" to the name, which PrintSpeedUps() looks for.
BENCHMARK(BM_SerialLoop)->UseRealTime();

void BM_ParallelFor(benchmark::State& state)
{
    // The number of items in a batch: small batches share the work more evenly but cost more
    // hand-outs. For 100,000 items, 64 makes 1,563 batches and 4096 makes 25.
    const int batchSize = static_cast<int>(state.range(0));
    StepJob job = MakeJob();
    engine::ScheduleParallel(job, ITEM_COUNT, batchSize).Complete(); // starts the worker threads
    for (auto _ : state) {
        // Completing inside the loop makes the time cover the scheduling, all the items and the
        // wait for the last of them.
        engine::ScheduleParallel(job, ITEM_COUNT, batchSize).Complete();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * ITEM_COUNT);
    state.counters["threads"] = engine::JobScheduler::Instance().threadCount();
    DisposeJob(job);
}
BENCHMARK(BM_ParallelFor)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096)->UseRealTime();

// Argument 0 schedules one job per iteration, argument 1 schedules two with the second depending
// on the first.
void BM_ScheduleAndComplete(benchmark::State& state)
{
    const bool chained = state.range(0) != 0;
    // One job before the loop, so that first-use allocations are not counted.
    engine::Schedule(EmptyJob{}).Complete();
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = vexbench::AllocationCount();
        engine::JobHandle first = engine::Schedule(EmptyJob{});
        // Only the last handle is completed: when chained it cannot finish before the first job,
        // and otherwise it is the first job's own handle.
        engine::JobHandle last = chained ? engine::Schedule(EmptyJob{}, first) : first;
        last.Complete();
        allocations += vexbench::AllocationCount() - before;
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ScheduleAndComplete)->Arg(0)->Arg(1);

struct DriftJob
{
    engine::Vector3 step;
    void Execute(int /*index*/, engine::TransformAccess& transform)
    {
        transform.SetPosition(transform.position() + step);
    }
};

// The same drift by a job that also reads the local transform (copied for it at scheduling).
struct LocalDriftJob
{
    static constexpr bool READS_LOCAL_TRANSFORM = true;

    engine::Vector3 step;
    void Execute(int /*index*/, engine::TransformAccess& transform)
    {
        // Multiplying by zero reads the local scale without changing the result, so both jobs move
        // the transform by the same step and differ only in what they read.
        transform.SetPosition(transform.position() + step + transform.localScale() * 0.0f);
    }
};

// One frame's transform job: copy the poses, move every transform on the workers, write them back.
template <class Job> void BM_TransformJobOf(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    engine::testing::Harness harness;
    engine::TransformAccessArray transforms(count);
    for (int i = 0; i < count; ++i) {
        engine::Transform* transform = engine::GameObject::Create("item")->transform();
        transform->SetPosition(engine::Vector3(static_cast<float>(i), 0.0f, 0.0f));
        transforms.Add(transform);
    }
    // One run before counting, so that memory the first scheduling sets up does not show in
    // "allocs/iter".
    engine::ScheduleParallel(Job{engine::Vector3(0.0f, 0.001f, 0.0f)}, transforms).Complete();
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = vexbench::AllocationCount();
        engine::ScheduleParallel(Job{engine::Vector3(0.0f, 0.001f, 0.0f)}, transforms).Complete();
        allocations += vexbench::AllocationCount() - before;
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    // Released here, while the harness and its transforms still exist; the harness goes at the end
    // of the function.
    transforms.Dispose();
}
void BM_TransformJob(benchmark::State& state)
{
    BM_TransformJobOf<DriftJob>(state);
}
void BM_TransformJobReadingLocal(benchmark::State& state)
{
    BM_TransformJobOf<LocalDriftJob>(state);
}
BENCHMARK(BM_TransformJob)->Arg(100)->Arg(1000)->UseRealTime();
BENCHMARK(BM_TransformJobReadingLocal)->Arg(100)->Arg(1000)->UseRealTime();

// Keeps each run's time so that main can print the speed-ups against the serial loop.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Aggregates such as means, and runs that ended in an error, are left out, so the table
        // holds measured times only.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_times.emplace_back(run.benchmark_name(), run.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintSpeedUps() const
    {
        double serial = 0.0;
        // The name must match in full, suffix included. If the serial loop was filtered out, the
        // time stays zero and no table is printed.
        for (const auto& [name, time] : m_times)
            if (name == "BM_SerialLoop/real_time") serial = time;
        if (serial <= 0.0) return;
        std::printf("\nSpeed-up over the serial loop (%d job threads):\n",
                    engine::JobScheduler::Instance().threadCount());
        // A search that may match only at position 0 is a prefix test, which takes in every batch
        // size. A serial time of 400 against a parallel time of 100 prints 4.00x; both are in the
        // same unit, as neither benchmark sets its own.
        for (const auto& [name, time] : m_times)
            if (name.rfind("BM_ParallelFor", 0) == 0 && time > 0.0)
                std::printf("  %-32s %.2fx\n", name.c_str(), serial / time);
    }

private:
    std::vector<std::pair<std::string, double>> m_times;
};

} // namespace

// The speed-ups are printed before the scheduler is shut down because the heading asks it for its
// thread count.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSpeedUps();
    engine::JobScheduler::Instance().Shutdown();
    benchmark::Shutdown();
    return 0;
}
