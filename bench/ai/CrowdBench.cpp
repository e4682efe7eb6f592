// The cost of a frame of a crowd of characters on the sample crowd yard (60 x 60 m, 16 pillars): 100
// and 200 characters, each with its motor (the engine's character controller), its enemy navigation
// following one of sixteen moving targets (a re-plan every 0.5 s) and its avoidance element, with the
// avoidance manager's job over the whole crowd (BM_Crowd). BM_CrowdDirect runs the same crowd on a motor
// that moves the transform straight, without colliders, to tell the AI code's own scaling from the
// physics world's. Each
// reports the time per frame, per character and the heap allocations per steady frame, and then the
// ratio cost(200) / cost(100) between the least CPU times per frame (the goal is 2.1 at most).
//
// The job scheduler runs single-threaded here, so that the avoidance job's work is done on the main
// thread and counted in its CPU time: CPU times, and the least of several runs, are what a busy machine
// (the build machine is shared) disturbs least.

#include "AllocationCounter.h"
#include "CrowdRatio.h"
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
#include "engine/jobs/JobScheduler.h"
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
constexpr int TARGETS = 16;
constexpr int WARM_UP_FRAMES = 90;
constexpr int MEASURED_FRAMES = 600;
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

// A motor that moves the transform straight: BM_CrowdDirect runs the same crowd on it, without any
// collider, to tell the AI code's own scaling from the physics world's.
class DirectMotor final : public Vexmoor::BaseCharacterController
{
public:
    void Move(const Vector3& motion) override { transform()->SetPosition(transform()->position() + motion); }
    void Rotate(const Quaternion& rotation) override { transform()->SetRotation(rotation); }
    bool IsGrounded() const override { return true; }
    float Radius() const override { return 0.4f; }
    Vector3 Center() const override { return transform()->position() + Vector3(0, 1, 0); }
    Vector3 LocalCenter() const override { return {0, 1, 0}; }
    float Height() const override { return 2.0f; }
    Vector3 Velocity() const override { return {}; }
    engine::Collider* Collider() const override { return nullptr; }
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

// The same without a character controller (the physics world does not see the crowd), on the direct motor.
const char* const DIRECT_CHASER = R"({"name": "Chaser", "layer": "ENEMY", "components": [
    {"type": "DirectMotor"},
    {"type": "EnemyNavigationController"},
    {"type": "GameCharacterAvoidanceController"},
    {"type": "Animator", "fields": {"controller": "animators/SampleWalker.asset.json"}},
    {"type": "Chaser"}]})";

// One crowd on the yard, stepped frame by frame.
class Crowd
{
public:
    Crowd(int count, bool directMotor)
    {
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        Vexmoor::RegisterGameTypes(registry);
        Vexmoor::RegisterAITypes(registry);
        Vexmoor::RegisterEnemyTypes(registry);
        registry.RegisterComponent<Chaser>("Chaser");
        registry.RegisterComponent<DirectMotor>("DirectMotor");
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
            circler->phase = static_cast<float>(i) * 2.4f;
            circler->radius = 4.0f + static_cast<float>(i % 4) * 6.0f;
            targets.push_back(circler->transform());
        }
        engine::Template chaser(
            engine::Template::ParseDescription(directMotor ? DIRECT_CHASER : CHASER, "chaser"));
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

void RunCrowd(benchmark::State& state, bool directMotor)
{
    const int count = static_cast<int>(state.range(0));
    Crowd crowd(count, directMotor);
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

void BM_Crowd(benchmark::State& state)
{
    RunCrowd(state, false);
}

void BM_CrowdDirect(benchmark::State& state)
{
    RunCrowd(state, true);
}

// The two sizes alternate, five times each, so that a busy machine weighs on both alike. Every run
// measures the same 600 frames (20 s of play after the warm-up), since the crowd's work changes as it
// closes in on its targets.
void Sizes(benchmark::internal::Benchmark* benchmark)
{
    for (int i = 0; i < 5; ++i)
        benchmark->Arg(100)->Arg(200);
    benchmark->Unit(benchmark::kMillisecond)->Iterations(MEASURED_FRAMES);
}
BENCHMARK(BM_Crowd)->Apply(Sizes);
BENCHMARK(BM_CrowdDirect)->Apply(Sizes);

} // namespace

int main(int argc, char** argv)
{
    vexbench::CrowdRatioReporter reporter("characters");
    return vexbench::RunCrowdBenchmarks(argc, argv, VEX_BENCH_SOURCE_DIR, reporter);
}
