// The cost of a frame of the heaviest sample level, played as the game plays it: the Siege level (the
// crowd yard, three soldiers holding its centre around the player, a wave of standard zombies from the
// yard's corners, the blood of the fight cast against the yard's walls and pillars), booted and started
// by the app's own path (vexmoor::App: the boot scene, the services' start-up, the player and its
// scripted driver over the engine's input, the level director), at the project's 30 frames a second.
// The driver shoots the nearest zombie with the pistol (the shotgun within 8 m), the soldiers fire their
// rifles at those in range, every zombie avoids the others and chases the nearest target.
//
// BM_Siege plays it with 100 and 200 zombies at most at once, five runs of each in turn. The benchmark
// holds the crowd at its size: the wave's count is raised so that every kill brings a new zombie from a
// corner, and the zombies' bites do no damage, so that the player and the soldiers live through the
// measured frames. It measures once the wave has brought in the whole crowd and fought for ten seconds, and
// reports the time per frame, the heap allocations per steady frame, the zombies alive on average, the kills,
// the player's shots, the objects the scene gained and the decals alive; then the least CPU time per frame of
// each size and the ratio cost(200) / cost(100) (the goal for 100 is 2 ms a frame on one core).
//
// The job scheduler runs on the calling thread, so that every job's work is counted on one core. For
// the instructions, bench/callgrind.sh runs one frame set of each size under callgrind (VEX_BENCH_PAIRS=1,
// counting only MeasuredFrames).

#include "AllocationCounter.h"
#include "CrowdRatio.h"
#include "GameRun.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "app/vexmoor/App.h"
#include "app/vexmoor/Session.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/IEnemy.h"
#include "game/enemies/Zombie.h"
#include "game/level/Game.h"
#include "game/level/LevelAction.h"
#include "game/level/LevelSettings.h"
#include "game/level/Scoreboard.h"
#include "game/world/BloodParticleController.h"

namespace {

constexpr const char* LEVEL = "settings/levels/Siege.asset.json";
constexpr double FRAME_RATE = 30.0;
// A wave that no measurement sees the end of.
constexpr int ENDLESS = 1000000;
constexpr int MAX_FILL_FRAMES = 3000;
constexpr int WARM_UP_FRAMES = 300;
constexpr int MEASURED_FRAMES = 600;
constexpr int SAMPLE_EVERY = 30;

// The level's waves hold `crowd` zombies at once for ever, and their bites do no damage.
void HoldCrowd(Vexmoor::LevelSettings& level, int crowd)
{
    for (Vexmoor::LevelAction& action : level.actions) {
        if (action.type != Vexmoor::ActionType::ConfigSpawner) continue;
        action.spawnConfig.count = ENDLESS;
        action.spawnConfig.max = crowd;
        for (Vexmoor::SpawnEnemy& row : action.spawnConfig.spawnEnemies)
            row.damage = 0.0f;
    }
}

// The wave's zombies alive, and those of them lying as ragdolls (fallen, crawling, or dead and not yet
// taken back).
struct Crowd
{
    int alive = 0;
    int ragdolls = 0;
};

Crowd Count()
{
    Crowd crowd;
    if (const Vexmoor::EnemySpawner* spawner = Vexmoor::EnemySpawner::Instance())
        spawner->ForEach([&crowd](Vexmoor::IEnemy& enemy) {
            if (!enemy.IsDead()) ++crowd.alive;
            if (const auto* zombie = dynamic_cast<const Vexmoor::Zombie*>(&enemy))
                if (zombie->IsRagdollEnabled()) ++crowd.ragdolls;
        });
    return crowd;
}

// The zombies the wave has brought in so far: those in play and those killed.
int Spawned()
{
    const Vexmoor::EnemySpawner* spawner = Vexmoor::EnemySpawner::Instance();
    return spawner != nullptr ? spawner->GetActiveCount() + spawner->GetKills() : 0;
}

// The measured frames (a function of their own, so that callgrind can count them alone), with the
// crowd counted every SAMPLE_EVERY frames: `alive` and `ragdolls` answer its means.
[[gnu::noinline]] std::int64_t MeasuredFrames(benchmark::State& state, vexbench::GameRun& run, double& alive,
                                              double& ragdolls)
{
    std::int64_t frames = 0;
    std::int64_t samples = 0;
    double aliveSum = 0.0;
    double ragdollSum = 0.0;
    for (auto _ : state) {
        run.Step();
        if (++frames % SAMPLE_EVERY == 0) {
            const Crowd crowd = Count();
            aliveSum += crowd.alive;
            ragdollSum += crowd.ragdolls;
            ++samples;
        }
    }
    const double count = static_cast<double>(std::max<std::int64_t>(samples, 1));
    alive = aliveSum / count;
    ragdolls = ragdollSum / count;
    return frames;
}

void BM_Siege(benchmark::State& state)
{
    const int crowd = static_cast<int>(state.range(0));
    vexbench::QuietOutput quiet;
    vexbench::GameRun::Options options;
    options.contentFolder = VEX_BENCH_SOURCE_DIR "/content";
    options.level = LEVEL;
    options.frameRate = FRAME_RATE;
    options.prepare = [crowd](vexmoor::Session& session) { HoldCrowd(*session.level, crowd); };
    vexbench::GameRun run(options);
    const bool full = run.StepUntil(
        [&run, crowd] { return run.session().Started() && Vexmoor::Game::IsPlaying() && Spawned() >= crowd; },
        MAX_FILL_FRAMES);
    if (!full) {
        state.SkipWithError("the crowd did not fill");
        return;
    }
    for (int i = 0; i < WARM_UP_FRAMES; ++i)
        run.Step();

    const Vexmoor::Scoreboard::Stats before = run.session().level->scoreboard->stats();
    const std::size_t objects = run.app().runtime().world().objectCount();
    const std::uint64_t allocations = vexbench::AllocationCount();
    double alive = 0.0;
    double ragdolls = 0.0;
    const std::int64_t frames = MeasuredFrames(state, run, alive, ragdolls);
    const double allocated = static_cast<double>(vexbench::AllocationCount() - allocations);
    const Vexmoor::Scoreboard::Stats& after = run.session().level->scoreboard->stats();
    const auto* decals = engine::FindObjectOfType<Vexmoor::BloodParticleController>();

    state.counters["allocs_per_frame"] = allocated / static_cast<double>(frames);
    state.counters["zombies"] = alive;
    state.counters["ragdolls"] = ragdolls;
    state.counters["kills"] = after.kills - before.kills;
    state.counters["shots"] = after.shots - before.shots;
    state.counters["objects_gained"] =
        static_cast<double>(run.app().runtime().world().objectCount()) - static_cast<double>(objects);
    state.counters["decals"] = decals != nullptr ? decals->InstanceCount() : 0;
}

// Five pairs of runs, or VEX_BENCH_PAIRS (one under callgrind).
void Sizes(benchmark::internal::Benchmark* benchmark)
{
    for (int i = 0; i < vexbench::RunPairs(); ++i)
        benchmark->Arg(100)->Arg(200);
    benchmark->Unit(benchmark::kMillisecond)->Iterations(MEASURED_FRAMES);
}
BENCHMARK(BM_Siege)->Apply(Sizes);

} // namespace

int main(int argc, char** argv)
{
    vexbench::CrowdRatioReporter reporter("zombies", 2.0);
    return vexbench::RunCrowdBenchmarks(argc, argv, VEX_BENCH_SOURCE_DIR, reporter);
}
