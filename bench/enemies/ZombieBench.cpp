// The cost of a frame of the heaviest standard-zombie case: 100 and 200 copies of the sample zombie on
// the sample crowd yard (60 x 60 m, 16 pillars) on the same five rows (the larger horde twice as dense),
// each with its eleven bone hit volumes, parked ragdoll, animator, motor, enemy navigation and
// avoidance element, chasing the player at the yard's centre and biting him, while the player shoots:
// five shots a second, each a ray into the next zombie's chest with the pistol's ray packet (a hit
// reaction, a blood effect, a blood ray) and the shot's noise, which every zombie hears. BM_Zombies
// reports the time per frame, per zombie and the heap allocations per steady frame, then the ratio
// cost(200) / cost(100) between the least CPU times per frame (goal 2.1 at most; the frame goal for
// 100 zombies is 2 ms on one core).
//
// The job scheduler runs single-threaded, so that the avoidance job's work is counted on the main
// thread: CPU times, and the least of alternating runs, are what a shared machine disturbs least.

#include "AllocationCounter.h"
#include "CrowdRatio.h"
#include "ZombieHorde.h"
#include <benchmark/benchmark.h>

#include "engine/scene/GameObject.h"
#include "game/world/BloodSplatter.h"

namespace {

constexpr int MEASURED_FRAMES = 600;

void BM_Zombies(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    vexbench::ZombieHorde::Options options;
    options.count = count;
    // The zombies' blood rays are cast (no decals).
    options.prepare = [] { engine::GameObject::Create("Blood")->AddComponent<Vexmoor::BloodSplatter>(); };
    vexbench::ZombieHorde horde(options);
    const int bitesBefore = horde.Bites();
    const std::uint64_t before = vexbench::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        horde.Step();
        ++frames;
    }
    const std::uint64_t allocations = vexbench::AllocationCount() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["per_zombie"] = benchmark::Counter(
        static_cast<double>(frames) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["attacking"] = horde.Attacking();
    state.counters["bites"] = horde.Bites() - bitesBefore;
}

// The two sizes alternate, five times each, so that a busy machine weighs on both alike.
void Sizes(benchmark::internal::Benchmark* benchmark)
{
    for (int i = 0; i < 5; ++i)
        benchmark->Arg(100)->Arg(200);
    benchmark->Unit(benchmark::kMillisecond)->Iterations(MEASURED_FRAMES);
}
BENCHMARK(BM_Zombies)->Apply(Sizes);

} // namespace

int main(int argc, char** argv)
{
    vexbench::CrowdRatioReporter reporter("zombies", 2.0);
    return vexbench::RunCrowdBenchmarks(argc, argv, VEX_BENCH_SOURCE_DIR, reporter);
}
