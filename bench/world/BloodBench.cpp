// What blood costs a fight: the crowd benchmarks' fight of 100 sample zombies on the crowd yard
// (vexbench::ZombieHorde), the player shooting one in the chest every third frame (a hit reaction and
// two blood rays) and spraying a head shot's hundred rays every tenth shot; the blood splatter casts
// them as batched jobs against the yard's walls, pillars and floor, and the blood decals (the sample's,
// a 4 x 2 atlas) are placed, aged and drawn in one instanced draw a frame, measured once they have
// reached their limit of a thousand. BM_BloodFight runs the same fight without the blood (0) and with
// it (1), five times each in turn, and reports the time per frame, the heap allocations per steady
// frame, the decals alive and how many objects the scene gained over the measured frames (0: decals are
// no objects); then the least CPU time per frame of each and their ratio, the share blood adds.
//
// The job scheduler runs on the calling thread, so that the jobs' work is counted on the main thread. For
// the instructions: VEX_BENCH_PAIRS=1 valgrind --tool=callgrind --collect-atstart=no
// --toggle-collect='*MeasuredFrames*' bench_world, then the two runs' totals over 600 frames each.

#include "AllocationCounter.h"
#include "CrowdRatio.h"
#include "ZombieHorde.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/content/Template.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/core/LayersAndTags.h"
#include "game/enemies/Zombie.h"
#include "game/enemies/ZombieCharacterJointController.h"
#include "game/enemies/ZombieSettings.h"
#include "game/world/BloodParticleController.h"
#include "game/world/BloodSplatter.h"

namespace {

constexpr int ZOMBIES = 100;
constexpr int MEASURED_FRAMES = 600;
constexpr int MAX_FILL_FRAMES = 3000;
constexpr int FRAMES_PER_SHOT = 3;
constexpr int SHOTS_PER_SPRAY = 10;
constexpr int HEAD_SHOT_RESOLUTION = 100;
// Small enough that nobody dies in the measured time.
constexpr float SHOT_DAMAGE = 0.1f;

// The fight, with or without blood.
class Fight
{
public:
    explicit Fight(bool blood) : m_horde(Options(blood, *this))
    {
        // Blood lasts a minute: the fight is measured once the decals have reached their limit, where
        // every later frame casts, ages and draws as many; the frame after is the first draw of them all.
        for (int i = 0; m_decals != nullptr && i < MAX_FILL_FRAMES &&
                        m_decals->InstanceCount() < m_decals->MaxParticles();
             ++i)
            m_horde.Step();
        m_horde.Step();
    }

    void Step() { m_horde.Step(); }
    int Decals() const { return m_decals != nullptr ? m_decals->InstanceCount() : 0; }
    std::size_t Objects() const { return engine::FindObjectsOfType<engine::Transform>(true).size(); }

private:
    static vexbench::ZombieHorde::Options Options(bool blood, Fight& fight)
    {
        vexbench::ZombieHorde::Options options;
        options.count = ZOMBIES;
        options.framesPerShot = FRAMES_PER_SHOT;
        options.shotDamage = SHOT_DAMAGE;
        if (!blood) return options;
        options.prepare = [&fight] { fight.AddBlood(); };
        options.afterShot = [&fight](Vexmoor::Zombie& zombie) { fight.Spray(zombie); };
        return options;
    }

    // The sample's blood, and a floor that takes it: an invisible blood wall whose top is the yard's floor.
    void AddBlood()
    {
        auto* blood = engine::AssetDatabase::Current().Load<engine::Template>(
            "templates/effects/Blood Splatter.template.json");
        m_decals = engine::Instantiate(*blood)->GetComponentInChildren<Vexmoor::BloodParticleController>();
        engine::GameObject* floor = engine::GameObject::Create("Blood Floor");
        floor->SetLayer(Vexmoor::LayersAndTags::Layers::BLOOD_WALL);
        floor->transform()->SetPosition({0.0f, -0.05f, 0.0f});
        floor->AddComponent<engine::BoxCollider>()->SetSize({60.0f, 0.1f, 60.0f});
    }

    // Every tenth shot, a head shot's spray at the zombie's head.
    void Spray(Vexmoor::Zombie& zombie)
    {
        if (++m_shots % SHOTS_PER_SPRAY != 0) return;
        Vexmoor::BloodSplatter::AddSphere(zombie.blackboard()->jointControllers[0]->transform()->position(),
                                          zombie.blackboard()->settings->bloodSplatter, HEAD_SHOT_RESOLUTION);
    }

    Vexmoor::BloodParticleController* m_decals = nullptr;
    int m_shots = 0;
    vexbench::ZombieHorde m_horde;
};

// The measured frames (a function of their own, so that callgrind can count them alone).
[[gnu::noinline]] std::int64_t MeasuredFrames(benchmark::State& state, Fight& fight)
{
    std::int64_t frames = 0;
    for (auto _ : state) {
        fight.Step();
        ++frames;
    }
    return frames;
}

void BM_BloodFight(benchmark::State& state)
{
    Fight fight(state.range(0) != 0);
    const std::size_t objects = fight.Objects();
    const std::uint64_t before = vexbench::AllocationCount();
    const std::int64_t frames = MeasuredFrames(state, fight);
    const std::uint64_t allocations = vexbench::AllocationCount() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["decals"] = fight.Decals();
    state.counters["objects_gained"] = static_cast<double>(fight.Objects()) - static_cast<double>(objects);
}

// Five pairs of runs, or VEX_BENCH_PAIRS (one under callgrind).
void Runs(benchmark::internal::Benchmark* benchmark)
{
    for (int i = 0; i < vexbench::RunPairs(); ++i)
        benchmark->Arg(0)->Arg(1);
    benchmark->Unit(benchmark::kMillisecond)->Iterations(MEASURED_FRAMES);
}
BENCHMARK(BM_BloodFight)->Apply(Runs);

// Reports as the console does, then the least CPU time per frame without and with blood and their ratio.
class BloodRatioReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) {
                double& least = m_least[run.run_name.args];
                const double time = run.GetAdjustedCPUTime();
                least = least == 0.0 ? time : std::min(least, time);
            }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double without = m_least["0"];
        const double with = m_least["1"];
        if (without <= 0.0 || with <= 0.0) return;
        std::printf(
            "BM_BloodFight: least CPU per frame of %d zombies: without blood %.3f ms, with blood %.3f ms; "
            "with / without = %.3f (blood adds %.3f ms)\n",
            ZOMBIES, without, with, with / without, with - without);
    }

private:
    std::map<std::string, double> m_least;
};

} // namespace

int main(int argc, char** argv)
{
    BloodRatioReporter reporter;
    return vexbench::RunCrowdBenchmarks(argc, argv, VEX_BENCH_SOURCE_DIR, reporter);
}
