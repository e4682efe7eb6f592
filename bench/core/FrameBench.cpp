// Cost of a steady-state frame: behaviours with only a frame hook, and routines waiting one frame.
// Reports nanoseconds per behaviour (or routine) per frame and heap allocations per frame.

#include "AllocationCounter.h"
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"

namespace {
}

namespace {

class FrameOnly : public engine::Behaviour
{
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};

// The loop never ends by itself, so as many routines wait in the last frame as in the first.
class Looper : public engine::Behaviour
{
public:
    int resumes = 0;
    engine::Routine Loop()
    {
        for (;;) {
            co_await engine::NextFrame();
            ++resumes;
        }
    }
};

// Expects a scene already filled by the caller. The allocation count is first read after the
// warm-up steps, so what the start pass allocates is left out.
void RunFrames(benchmark::State& state, engine::testing::Harness& h, int count)
{
    h.Steps(3); // start pass and warm-up
    std::uint64_t before = vexbench::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        h.Step();
        ++frames;
    }
    std::uint64_t allocations = vexbench::AllocationCount() - before;
    // The rate is items per second and the inversion turns it into seconds per item: 100 frames of
    // 10,000 items in 0.1 s give 0.0000001 s, shown as 100n.
    state.counters["ns_per_item"] = benchmark::Counter(
        static_cast<double>(frames) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

void BM_FrameHooks(benchmark::State& state)
{
    engine::testing::Harness h;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        engine::GameObject::Create("b")->AddComponent<FrameOnly>();
    RunFrames(state, h, count);
}
BENCHMARK(BM_FrameHooks)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RoutinesWaitingOneFrame(benchmark::State& state)
{
    engine::testing::Harness h;
    const int count = static_cast<int>(state.range(0));
    // One behaviour on one object runs all the routines, so the time grows with the number of
    // routines and not of objects.
    engine::GameObject* host = engine::GameObject::Create("host");
    auto* looper = host->AddComponent<Looper>();
    for (int i = 0; i < count; ++i)
        looper->StartRoutine(looper->Loop());
    RunFrames(state, h, count);
}
BENCHMARK(BM_RoutinesWaitingOneFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Baseline in the same run: an empty frame.
void BM_EmptyFrame(benchmark::State& state)
{
    engine::testing::Harness h;
    // With a count of 1, "ns_per_item" is the time of the whole frame, the part that the other two
    // benchmarks also contain.
    RunFrames(state, h, 1);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
