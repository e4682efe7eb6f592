// The game's boot as the app runs it (vexmoor::App on a new data folder each time), at 30 frames a second:
// BM_BootScene makes the runtime, reads the project settings and builds the boot scene with its
// persistent managers and the session (the app's start, before its first frame); BM_BootToHomeMap goes
// on through the frames of the boot screen's work (the privacy policy accepted by the app's menu driver,
// the services' start-up with a new game, the player made and booted) until the home map's scene has
// loaded and the home map is the top menu, and reports its frames, its time and that time as a multiple
// of the boot scene's in the same run ("x_boot_scene"). A level's scene load comes after the home map and
// is not counted (bench/level_load times scene loads).

#include "CrowdRatio.h"
#include "GameRun.h"
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/vexmoor/Session.h"
#include "game/ui/menus/HomeMapMenu.h"
#include "game/ui/menus/MenuManager.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* LEVEL = "settings/levels/Survival.asset.json";
constexpr int MAX_BOOT_FRAMES = 600;

vexbench::GameRun::Options Options()
{
    vexbench::GameRun::Options options;
    options.contentFolder = VEX_BENCH_SOURCE_DIR "/content";
    options.level = LEVEL;
    return options;
}

double s_bootSceneSeconds = 0.0;

// The home map's scene is loaded and the home map is the top menu.
bool OnHomeMap()
{
    const Vexmoor::MenuManager* menus = Vexmoor::MenuManager::Instance();
    return menus != nullptr && !menus->IsLoading() &&
           dynamic_cast<const Vexmoor::HomeMapMenu*>(menus->Top()) != nullptr;
}

void BM_BootScene(benchmark::State& state)
{
    vexbench::QuietOutput quiet;
    double total = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        auto run = std::make_unique<vexbench::GameRun>(Options());
        total += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    s_bootSceneSeconds = total / static_cast<double>(state.iterations());
    state.counters["ms"] = s_bootSceneSeconds * 1000.0;
}

void BM_BootToHomeMap(benchmark::State& state)
{
    vexbench::QuietOutput quiet;
    double total = 0.0;
    int frames = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        auto run = std::make_unique<vexbench::GameRun>(Options());
        const bool home = run->StepUntil(
            [&run] { return OnHomeMap() || !run->session().BootError().empty(); }, MAX_BOOT_FRAMES);
        total += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        frames = run->frames();
        const bool failed = !home || !run->session().BootError().empty();
        run.reset();
        state.ResumeTiming();
        if (failed) {
            state.SkipWithError("the boot did not reach the home map");
            break;
        }
    }
    const double seconds = total / static_cast<double>(state.iterations());
    state.counters["ms"] = seconds * 1000.0;
    state.counters["frames"] = frames;
    if (s_bootSceneSeconds > 0.0) state.counters["x_boot_scene"] = seconds / s_bootSceneSeconds;
}

BENCHMARK(BM_BootScene)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BootToHomeMap)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return vexbench::RunGameBenchmarks(argc, argv, VEX_BENCH_SOURCE_DIR);
}
