// The survival level played over and over as the game plays it (vexmoor::App: the boot, the services,
// the player and its scripted driver, the level director), started again whenever it ends by the score
// screen's retry button (the app's menu driver taps it), for 1,000,000 frames at 30 a second (or the
// count given as the first argument). Every 100,000 frames it prints the
// process's resident memory, the heap in use, the heap allocations per frame since the last sample, the
// scene's objects and the pools' sizes (the particle copies, the enemy copies, the decals), with the
// levels and kills so far. The memory must stay flat once the pools have grown to the level's needs:
// the run fails (status 1) when the heap in use at the end exceeds that of the first sample by more than
// 5 % and 1 MB, or the scene holds more objects than at the first sample.
//
// Not a Google Benchmark and not run by `make bench` (it takes several minutes): run it by hand,
// build/dev/bench/soak/soak_survival [frames].

#include "AllocationCounter.h"
#include "GameRun.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/vexmoor/App.h"
#include "app/vexmoor/MenuDriver.h"
#include "app/vexmoor/Session.h"
#include "engine/core/HeapPages.h"
#include "engine/jobs/JobScheduler.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "game/enemies/EnemySpawner.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/level/Scoreboard.h"
#include "game/world/BloodParticleController.h"

namespace {

constexpr const char* LEVEL = "settings/levels/Survival.asset.json";
constexpr std::int64_t DEFAULT_FRAMES = 1000000;
constexpr std::int64_t SAMPLE_EVERY = 100000;
constexpr double ALLOWED_GROWTH = 0.05;
constexpr double ALLOWED_BYTES = 1024.0 * 1024.0;

struct Sample
{
    double residentMb = 0.0;
    double heapMb = 0.0;
    std::size_t objects = 0;
    std::size_t particleCopies = 0;
    int enemyCopies = 0;
    int decals = 0;
};

double ResidentMb()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

Sample Take(vexbench::GameRun& run)
{
    Sample sample;
    sample.residentMb = ResidentMb();
    const struct mallinfo2 heap = ::mallinfo2();
    sample.heapMb = static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
    sample.objects = run.app().runtime().world().objectCount();
    sample.particleCopies = engine::FindObjectsOfType<engine::ParticleSystem>(true).size();
    if (const Vexmoor::EnemySpawner* spawner = Vexmoor::EnemySpawner::Instance())
        spawner->ForEach([&sample](Vexmoor::IEnemy&) { ++sample.enemyCopies; });
    if (const auto* decals = engine::FindObjectOfType<Vexmoor::BloodParticleController>(true))
        sample.decals = decals->InstanceCount();
    return sample;
}

} // namespace

int main(int argc, char** argv)
{
    const std::int64_t total = argc > 1 ? std::atoll(argv[1]) : DEFAULT_FRAMES;
    if (total <= 0) {
        std::fprintf(stderr, "soak_survival: the frame count must be a positive number, not '%s'\n", argv[1]);
        return 2;
    }
    engine::UseLargeHeapPages();
    setenv("VEX_SOURCE_DIR", VEX_BENCH_SOURCE_DIR, 0);
    engine::JobScheduler::Instance().SetSingleThreaded(true);

    // The table goes to a copy of the standard output, which the game's own lines do not reach.
    std::FILE* table = ::fdopen(::dup(STDOUT_FILENO), "w");
    if (table == nullptr) return 2;
    std::fprintf(table, "%10s %7s %7s %9s %9s %12s %8s %10s %8s %7s\n", "frames", "levels", "kills", "rss MB",
                 "heap MB", "allocs/frm", "objects", "particles", "enemies", "decals");
    bool grew = false;
    {
        vexbench::GameRun::Options options;
        options.contentFolder = VEX_BENCH_SOURCE_DIR "/content";
        options.level = LEVEL;
        std::int64_t levels = 0;
        std::int64_t kills = 0;
        Sample first;
        bool haveFirst = false;
        std::uint64_t allocations = vexbench::AllocationCount();
        vexbench::QuietOutput quiet;
        vexbench::GameRun run(options);
        vexmoor::Session& session = run.session();
        for (std::int64_t frame = 1; frame <= total; ++frame) {
            run.Step();
            if (session.Started() && !session.driver->Retrying() && session.Finished()) {
                ++levels;
                kills += session.level->scoreboard->stats().kills;
                session.driver->Retry();
            }
            if (frame % SAMPLE_EVERY != 0 && frame != total) continue;
            const Sample sample = Take(run);
            const std::uint64_t now = vexbench::AllocationCount();
            const double perFrame =
                static_cast<double>(now - allocations) /
                static_cast<double>(frame % SAMPLE_EVERY == 0 ? SAMPLE_EVERY : frame % SAMPLE_EVERY);
            allocations = now;
            std::fprintf(table, "%10lld %7lld %7lld %9.1f %9.1f %12.2f %8zu %10zu %8d %7d\n",
                         static_cast<long long>(frame), static_cast<long long>(levels),
                         static_cast<long long>(kills), sample.residentMb, sample.heapMb, perFrame,
                         sample.objects, sample.particleCopies, sample.enemyCopies, sample.decals);
            std::fflush(table);
            if (!haveFirst) {
                first = sample;
                haveFirst = true;
            } else if (frame == total) {
                grew = sample.heapMb >
                           first.heapMb * (1.0 + ALLOWED_GROWTH) + ALLOWED_BYTES / (1024.0 * 1024.0) ||
                       sample.objects > first.objects;
            }
        }
    }
    std::fprintf(table, "soak_survival: %s\n",
                 grew ? "the memory grew (see the table)" : "the memory stayed flat");
    std::fclose(table);
    return grew ? 1 : 0;
}
