// The cost of a frame of a crowd of characters on the sample crowd yard (60 x 60 m, 16 pillars): 100
// and 200 characters, each with its motor (the engine's character controller), its enemy navigation
// following one of eight moving targets (a re-plan every 0.5 s) and its avoidance element, with the
// avoidance manager's job over the whole crowd. Reports the time per frame, per character, the heap
// allocations per steady frame, and the ratio cost(200) / cost(100) (the goal is 2.1 at most).

#include "AllocationCounter.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentSystem.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/testing/Harness.h"
#include "game/ai/AITypes.h"
#include "game/ai/AvoidanceManager.h"
#include "game/ai/GameAIController.h"
#include "game/ai/NavigationController.h"
#include "game/core/GameBoot.h"
#include "game/core/LayersAndTags.h"
#include "game/core/LogicManager.h"
#include "game/core/MessageManager.h"
#include "game/enemies/EnemyTypes.h"
#include "game/level/Game.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr float FRAME = 1.0f / 30.0f;
constexpr int TARGETS = 8;
constexpr int WARM_UP_FRAMES = 90;
constexpr float WALK_SPEED = 2.5f;

// A walker that chases its target.
class Chaser final : public Vexmoor::GameAIController<Vexmoor::Blackboard>
{
public:
    bool IsDead() const override { return false; }
    Vexmoor::TargetType GetTargetType() const override { return Vexmoor::TargetType::Zombie; }

protected:
    void ArtificialIntelligenceUpdate() override {}
    void OnUpdateTargets() override {}
    void OnAnimatorStateChange(const engine::AnimatorStateInfo&, int) override {}
    void OnAnimatorTransitionBegin(const engine::AnimatorStateInfo&, const engine::AnimatorStateInfo&,
                                   int) override
    {
    }
    void OnAnimatorTransitionEnd(const engine::AnimatorStateInfo&, int) override {}
    void OnAgentEndLink() override {}
    void OnStartFalling(float) override {}
    void OnEndFalling() override {}
    void OnMoveToScene(engine::Scene) override {}
    void OnCreateBlackboard(Vexmoor::Blackboard& blackboard) override
    {
        blackboard.isRootMotion = false;
        blackboard.speed = WALK_SPEED;
    }
};

// Targets walking circles around the yard.
class Circler final : public engine::Behaviour
{
public:
    float phase = 0.0f;
    float radius = 10.0f;
    void OnFrame() override
    {
        phase += FRAME * 0.3f;
        transform()->SetPosition({radius * std::cos(phase), 0.0f, radius * std::sin(phase)});
    }
};

const char* const CHASER = R"({"name": "Chaser", "layer": "ENEMY", "components": [
    {"type": "CharacterController", "fields": {"center": [0, 1, 0], "radius": 0.4, "height": 2,
                                               "stepOffset": 0.25, "slopeLimit": 35, "minMoveDistance": 0}},
    {"type": "EngineCharacterController"},
    {"type": "EnemyNavigationController"},
    {"type": "GameCharacterAvoidanceController"},
    {"type": "Animator", "fields": {"controller": "animators/SampleWalker.asset.json"}},
    {"type": "Chaser"}]})";

// One crowd on the yard, stepped frame by frame.
class Crowd
{
public:
    explicit Crowd(int count)
    {
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        Vexmoor::RegisterGameTypes(registry);
        Vexmoor::RegisterAITypes(registry);
        Vexmoor::RegisterEnemyTypes(registry);
        registry.RegisterComponent<Chaser>("Chaser");
        Vexmoor::BootGame(m_h.runtime());
        Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Play);
        // Characters keep apart by crowd avoidance alone: their motors do not collide with each other.
        engine::Physics::IgnoreLayerCollision(Vexmoor::LayersAndTags::Layers::ENEMY,
                                              Vexmoor::LayersAndTags::Layers::ENEMY);
        engine::GameObject* managers = engine::GameObject::Create("Managers");
        managers->AddComponent<Vexmoor::LogicManager>();
        managers->AddComponent<Vexmoor::MessageManager>();
        managers->AddComponent<Vexmoor::AvoidanceManager>();

        m_load = engine::ContentSystem::Current().LoadScenePathAsync(
            "scenes/levels/Crowd Yard.scene.json", engine::LoadSceneMode::Single, true, 0, false);
        for (int i = 0; i < 20 && !m_load->isDone(); ++i)
            m_h.Step(FRAME);
        engine::SceneManager::SetActiveScene(m_load->scene());

        std::vector<engine::Transform*> targets;
        for (int i = 0; i < TARGETS; ++i) {
            auto* circler = engine::GameObject::Create("Target")->AddComponent<Circler>();
            circler->phase = static_cast<float>(i) * 0.785f;
            circler->radius = 6.0f + static_cast<float>(i % 3) * 6.0f;
            targets.push_back(circler->transform());
        }
        engine::Template chaser(engine::Json::parse(CHASER));
        for (int i = 0; i < count; ++i) {
            const float x = -27.0f + static_cast<float>(i % 20) * 2.8f;
            const float z = -27.0f + static_cast<float>(i / 20) * 2.8f;
            engine::GameObject* object =
                engine::Instantiate(chaser, Vector3(x, 0, z), Quaternion::identity());
            Chaser* character = object->GetComponent<Chaser>();
            character->MoveToObject(targets[static_cast<std::size_t>(i % TARGETS)], 1.0f);
            m_chasers.push_back(character);
        }
        m_h.Steps(WARM_UP_FRAMES, FRAME);
    }

    ~Crowd() { Vexmoor::Game::Init(); }

    void Step() { m_h.Step(FRAME); }

private:
    engine::testing::Harness m_h;
    std::shared_ptr<engine::SceneLoadOperation> m_load;
    std::vector<Chaser*> m_chasers;
};

void BM_Crowd(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Crowd crowd(count);
    const std::uint64_t before = vexbench::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        crowd.Step();
        ++frames;
    }
    const std::uint64_t allocations = vexbench::AllocationCount() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["per_character"] = benchmark::Counter(
        static_cast<double>(frames) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The two sizes alternate, three times each, so that a busy machine weighs on both alike; the ratio is
// taken between the medians.
BENCHMARK(BM_Crowd)
    ->Arg(100)
    ->Arg(200)
    ->Arg(100)
    ->Arg(200)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// Prints cost(200) / cost(100), between the medians of the runs of each size, once all have run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                m_times[run.run_name.args].push_back(run.GetAdjustedRealTime());
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double small = Median("100");
        const double large = Median("200");
        if (small > 0.0 && large > 0.0)
            std::printf(
                "median frame: 100 characters %.3f ms, 200 characters %.3f ms; cost(200) / cost(100) = %.2f "
                "(goal <= 2.10)\n",
                small, large, large / small);
    }

private:
    double Median(const std::string& args)
    {
        auto found = m_times.find(args);
        if (found == m_times.end() || found->second.empty()) return 0.0;
        std::vector<double> times = found->second;
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }

    std::map<std::string, std::vector<double>> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    setenv("VEX_SOURCE_DIR", VEX_BENCH_SOURCE_DIR, 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
