// Cost of the physics queries and character moves through the engine, with raw Bullet ray tests over
// the same boxes as the baseline. Reports time per batch, the engine/raw ratio, the hits of both sides
// (they must be equal) and heap allocations; and, for crowds of character controllers among many
// bodies, the cost of a frame with 200 controllers against one with 100 (the goal is 2.1 at most).

#include "AllocationCounter.h"
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr int BOXES = 1000;
constexpr int QUERIES = 10000;
constexpr float RAY_LENGTH = 50.0f;

// A fixed pseudo-random sequence (xorshift32), so every run sees the same scene and rays.
struct Sequence
{
    std::uint32_t state = 0x9e3779b9u;
    float Next(float min, float max)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return min + (max - min) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

struct Scene
{
    std::vector<Vector3> boxes;
    std::vector<Vector3> origins;
    std::vector<Vector3> directions;
};

// Unit boxes scattered in a 100 x 20 x 100 m yard; 10,000 rays of 50 m from random points. One scene
// per box count, the same in every run.
const Scene& TheScene(int boxes = BOXES)
{
    static std::map<int, Scene> scenes;
    auto found = scenes.find(boxes);
    if (found != scenes.end()) return found->second;
    Scene made;
    Sequence random;
    for (int i = 0; i < boxes; ++i)
        made.boxes.emplace_back(random.Next(-50, 50), random.Next(0, 20), random.Next(-50, 50));
    for (int i = 0; i < QUERIES; ++i) {
        made.origins.emplace_back(random.Next(-50, 50), random.Next(0, 20), random.Next(-50, 50));
        made.directions.push_back(
            Vector3(random.Next(-1, 1), random.Next(-1, 1), random.Next(-1, 1)).normalized());
    }
    return scenes.emplace(boxes, std::move(made)).first->second;
}

void BuildEngineScene(int boxes = BOXES)
{
    for (const Vector3& position : TheScene(boxes).boxes) {
        engine::GameObject* object = engine::GameObject::Create("Box");
        object->transform()->SetPosition(position);
        object->AddComponent<engine::BoxCollider>();
    }
}

struct RawWorld
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    btBoxShape shape{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    explicit RawWorld(int boxes)
    {
        for (const Vector3& position : TheScene(boxes).boxes) {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(&shape);
            object->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(position.x, position.y, position.z)));
            world.addCollisionObject(object.get());
            objects.push_back(std::move(object));
        }
        world.updateAabbs();
    }
    ~RawWorld()
    {
        for (auto& object : objects)
            world.removeCollisionObject(object.get());
    }
};

int EngineRays(int boxes)
{
    const Scene& scene = TheScene(boxes);
    int hits = 0;
    engine::RaycastHit hit;
    for (int i = 0; i < QUERIES; ++i)
        hits += engine::Physics::Raycast(scene.origins[static_cast<std::size_t>(i)],
                                         scene.directions[static_cast<std::size_t>(i)], hit, RAY_LENGTH)
                    ? 1
                    : 0;
    return hits;
}

int RawRays(RawWorld& raw, int boxes)
{
    const Scene& scene = TheScene(boxes);
    int hits = 0;
    for (int i = 0; i < QUERIES; ++i) {
        const Vector3& o = scene.origins[static_cast<std::size_t>(i)];
        Vector3 e = o + scene.directions[static_cast<std::size_t>(i)] * RAY_LENGTH;
        btVector3 from(o.x, o.y, o.z);
        btVector3 to(e.x, e.y, e.z);
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        raw.world.rayTest(from, to, callback);
        hits += callback.hasHit() ? 1 : 0;
    }
    return hits;
}

void Report(benchmark::State& state, std::uint64_t allocationsBefore, int batches)
{
    state.counters["allocs_per_batch"] =
        static_cast<double>(vexbench::AllocationCount() - allocationsBefore) /
        static_cast<double>(std::max(1, batches));
}

// 10,000 engine raycasts against 1,000 (or 10,000) boxes, each batch timed against the same rays cast
// straight into a Bullet world of the same boxes, in the same run.
void BM_Raycasts(benchmark::State& state)
{
    const int boxes = static_cast<int>(state.range(0));
    engine::testing::Harness harness;
    BuildEngineScene(boxes);
    RawWorld raw(boxes);
    int engineHits = EngineRays(boxes);
    int rawHits = RawRays(raw, boxes);
    double engineSeconds = 0.0;
    double rawSeconds = 0.0;
    int batches = 0;
    std::uint64_t before = vexbench::AllocationCount();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(EngineRays(boxes));
        auto middle = std::chrono::steady_clock::now();
        state.PauseTiming();
        benchmark::DoNotOptimize(RawRays(raw, boxes));
        auto end = std::chrono::steady_clock::now();
        state.ResumeTiming();
        engineSeconds += std::chrono::duration<double>(middle - start).count();
        rawSeconds += std::chrono::duration<double>(end - middle).count();
        ++batches;
    }
    state.counters["engine_ms"] = engineSeconds * 1000.0 / batches;
    state.counters["raw_ms"] = rawSeconds * 1000.0 / batches;
    state.counters["engine_over_raw"] = engineSeconds / rawSeconds;
    state.counters["engine_hits"] = engineHits;
    state.counters["raw_hits"] = rawHits;
    if (engineHits != rawHits) state.SkipWithError("the engine and raw Bullet hit different boxes");
    Report(state, before, batches);
}
BENCHMARK(BM_Raycasts)->Arg(BOXES)->Arg(10 * BOXES)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SphereCastAll(benchmark::State& state)
{
    engine::testing::Harness harness;
    BuildEngineScene();
    const Scene& scene = TheScene();
    std::array<engine::RaycastHit, 64> hits;
    int batches = 0;
    std::uint64_t before = 0;
    for (auto _ : state) {
        if (batches == 1) before = vexbench::AllocationCount();
        int total = 0;
        for (int i = 0; i < QUERIES; ++i)
            total +=
                engine::Physics::SphereCastAll(scene.origins[static_cast<std::size_t>(i)], 0.1f,
                                               scene.directions[static_cast<std::size_t>(i)], hits, 50.0f);
        benchmark::DoNotOptimize(total);
        ++batches;
    }
    Report(state, before, batches - 1);
}
BENCHMARK(BM_SphereCastAll)->Unit(benchmark::kMillisecond);

void BM_OverlapSphere400(benchmark::State& state)
{
    engine::testing::Harness harness;
    BuildEngineScene();
    std::array<engine::Collider*, 400> found{};
    int batches = 0;
    std::uint64_t before = 0;
    int count = 0;
    for (auto _ : state) {
        if (batches == 1) before = vexbench::AllocationCount();
        count = engine::Physics::OverlapSphere(Vector3(0, 10, 0), 30.0f, found);
        benchmark::DoNotOptimize(count);
        ++batches;
    }
    state.counters["found"] = count;
    Report(state, before, batches - 1);
}
BENCHMARK(BM_OverlapSphere400)->Unit(benchmark::kMicrosecond);

// 200 controllers on a floor, each moved once, then one frame (one physics step).
void BM_Controllers200(benchmark::State& state)
{
    engine::testing::Harness harness;
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
    floor->AddComponent<engine::BoxCollider>()->SetSize(Vector3(200, 1, 200));
    std::vector<engine::CharacterController*> controllers;
    for (int i = 0; i < 200; ++i) {
        engine::GameObject* object = engine::GameObject::Create("Walker");
        object->transform()->SetPosition(Vector3(static_cast<float>(i % 20) * 4.0f - 40.0f, 1.1f,
                                                 static_cast<float>(i / 20) * 4.0f - 20.0f));
        controllers.push_back(object->AddComponent<engine::CharacterController>());
    }
    harness.Steps(3);
    int batches = 0;
    std::uint64_t before = 0;
    float direction = 1.0f;
    for (auto _ : state) {
        if (batches == 1) before = vexbench::AllocationCount();
        direction = -direction; // back and forth, so the walkers stay on the floor
        for (engine::CharacterController* controller : controllers)
            controller->Move(Vector3(0.09f * direction, -0.2f, 0.0f));
        harness.Step();
        ++batches;
    }
    Report(state, before, batches - 1);
}
BENCHMARK(BM_Controllers200)->Unit(benchmark::kMicrosecond);

constexpr int CROWD_STATIC_BOXES = 5000;
constexpr int CROWD_DYNAMIC_BODIES = 20;
constexpr int CROWD_FRAMES = 300;

// N walkers on a 200 x 200 m floor among 5,000 static boxes (above their heads, in the way of nothing)
// and 20 dynamic balls that a script keeps rolling, so that every step writes poses back. Each frame
// every walker moves once (back and forth along x, as a walking character does: no fall while it
// stands), optionally turned by its script just before, then one physics step.
class ControllerCrowd
{
public:
    ControllerCrowd(int walkers, bool turning) : m_turning(turning)
    {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
        floor->AddComponent<engine::BoxCollider>()->SetSize(Vector3(200, 1, 200));
        Sequence random;
        for (int i = 0; i < CROWD_STATIC_BOXES; ++i) {
            engine::GameObject* box = engine::GameObject::Create("Box");
            box->transform()->SetPosition(
                Vector3(random.Next(-100, 100), random.Next(4, 30), random.Next(-100, 100)));
            box->AddComponent<engine::BoxCollider>();
        }
        for (int i = 0; i < CROWD_DYNAMIC_BODIES; ++i) {
            engine::GameObject* ball = engine::GameObject::Create("Ball");
            ball->transform()->SetPosition(Vector3(-90.0f + static_cast<float>(i) * 3.0f, 0.5f, 90.0f));
            ball->AddComponent<engine::SphereCollider>();
            m_balls.push_back(ball->AddComponent<engine::Rigidbody>());
        }
        for (int i = 0; i < walkers; ++i) {
            engine::GameObject* walker = engine::GameObject::Create("Walker");
            walker->transform()->SetPosition(Vector3(static_cast<float>(i % 20) * 8.0f - 80.0f, 1.1f,
                                                     static_cast<float>(i / 20) * 8.0f - 80.0f));
            m_walkers.push_back(walker->AddComponent<engine::CharacterController>());
        }
        for (engine::CharacterController* walker : m_walkers)
            walker->Move(Vector3(0, -0.2f, 0));
        m_harness.Steps(3);
    }

    void Frame()
    {
        m_direction = -m_direction;
        for (engine::Rigidbody* ball : m_balls)
            ball->SetVelocity(Vector3(m_direction * 1.5f, 0, 0));
        Quaternion heading = Quaternion::Euler(0, m_direction * 90.0f, 0);
        for (engine::CharacterController* walker : m_walkers) {
            if (m_turning) walker->transform()->SetRotation(heading);
            walker->Move(Vector3(0.06f * m_direction, 0, 0));
        }
        m_harness.Step();
    }

    bool AllGrounded() const
    {
        return std::all_of(m_walkers.begin(), m_walkers.end(),
                           [](const engine::CharacterController* walker) { return walker->isGrounded(); });
    }

private:
    engine::testing::Harness m_harness;
    std::vector<engine::CharacterController*> m_walkers;
    std::vector<engine::Rigidbody*> m_balls;
    float m_direction = 1.0f;
    bool m_turning;
};

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Each frame is timed in this thread's CPU time (what other work on a shared machine disturbs least),
// and the run reports its median frame.
void BM_ControllerCrowd(benchmark::State& state)
{
    ControllerCrowd crowd(static_cast<int>(state.range(0)), state.range(1) != 0);
    crowd.Frame(); // the first frame sizes the buffers
    std::vector<double> frameSeconds;
    frameSeconds.reserve(CROWD_FRAMES);
    std::uint64_t before = vexbench::AllocationCount();
    for (auto _ : state) {
        double start = ThreadCpuSeconds();
        crowd.Frame();
        double seconds = ThreadCpuSeconds() - start;
        state.SetIterationTime(seconds);
        if (frameSeconds.size() < frameSeconds.capacity()) frameSeconds.push_back(seconds);
    }
    state.counters["allocs_per_frame"] = static_cast<double>(vexbench::AllocationCount() - before) /
                                         static_cast<double>(std::max<std::size_t>(1, frameSeconds.size()));
    std::nth_element(frameSeconds.begin(), frameSeconds.begin() + frameSeconds.size() / 2,
                     frameSeconds.end());
    state.counters["median_frame_ms"] =
        frameSeconds.empty() ? 0.0 : frameSeconds[frameSeconds.size() / 2] * 1e3;
    if (!crowd.AllGrounded()) state.SkipWithError("a walker left the floor");
}

// Both sizes alternate, five times each, so that a busy machine weighs on both alike.
void CrowdSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"walkers", "turning"});
    for (int turning = 0; turning <= 1; ++turning)
        for (int i = 0; i < 5; ++i)
            benchmark->Args({100, turning})->Args({200, turning});
    benchmark->Unit(benchmark::kMillisecond)->Iterations(CROWD_FRAMES)->UseManualTime();
}
BENCHMARK(BM_ControllerCrowd)->Apply(CrowdSizes);

// Prints, for each kind of crowd, the least median frame of each size over its runs and
// cost(200) / cost(100) between them: on a shared machine other work only ever adds time, so the
// least is the closest to the code's own cost.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.run_name.function_name != "BM_ControllerCrowd")
                continue;
            const std::string& args = run.run_name.args; // "walkers:N/turning:T"
            std::size_t slash = args.find('/');
            auto median = run.counters.find("median_frame_ms");
            if (median == run.counters.end()) continue;
            m_times[args.substr(slash + 1)][args.substr(0, slash)].push_back(median->second.value);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (auto& [kind, sizes] : m_times) {
            const std::vector<double>& small = sizes["walkers:100"];
            const std::vector<double>& large = sizes["walkers:200"];
            if (small.empty() || large.empty()) continue;
            const double least100 = *std::min_element(small.begin(), small.end());
            const double least200 = *std::min_element(large.begin(), large.end());
            if (least100 <= 0.0) continue;
            std::printf(
                "BM_ControllerCrowd %s: least median frame (CPU): 100 walkers %.3f ms, 200 walkers %.3f ms; "
                "cost(200) / cost(100) = %.2f (goal <= 2.10)\n",
                kind.c_str(), least100, least200, least200 / least100);
        }
    }

private:
    std::map<std::string, std::map<std::string, std::vector<double>>> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
