// Navigation costs per frame, each against the same Detour queries made directly:
//   Agents:  100 agents following their bodies, each re-planning once every 0.5 s (30 frames a second);
//   Samples: 1,000 nearest-point samples within 2 m.
// Each benchmark also reports the heap allocations it makes per frame (the steady state should make none).

#include "AllocationCounter.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgentCore.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using engine::NavMesh;
using engine::NavMeshAgentCore;
using engine::Vector3;

constexpr int AGENTS = 100;
constexpr int SAMPLES = 1000;
constexpr float FRAME = 1.0f / 30.0f;
constexpr float REPLAN_EVERY = 0.5f;
constexpr float YARD = 60.0f;

// A fixed sequence of points over the yard.
class Points
{
public:
    Vector3 Next()
    {
        const float x = Uniform() * (YARD - 4.0f) - (YARD - 4.0f) * 0.5f;
        const float z = Uniform() * (YARD - 4.0f) - (YARD - 4.0f) * 0.5f;
        return {x, 0.0f, z};
    }

private:
    float Uniform()
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>(m_state >> 40) / static_cast<float>(1ull << 24);
    }
    std::uint64_t m_state = 12345;
};

// A 60 m yard with a grid of 36 pillars.
std::shared_ptr<NavMesh> Yard()
{
    static std::shared_ptr<NavMesh> s_mesh = [] {
        engine::NavMeshBuildInput input;
        const float h = YARD * 0.5f;
        const Vector3 floor[4] = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
        const int indices[6] = {0, 2, 1, 0, 3, 2};
        input.AddTriangles(floor, indices, engine::NavMeshArea::Walkable);
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j)
                input.AddBox(
                    {-25.0f + 10.0f * static_cast<float>(i), 1.5f, -25.0f + 10.0f * static_cast<float>(j)},
                    {2, 3, 2}, engine::NavMeshArea::NotWalkable);
        engine::NavMeshBuildSettings settings;
        settings.cellSize = 0.2f;
        settings.cellHeight = 0.1f;
        return std::shared_ptr<NavMesh>(NavMesh::Build(settings, input));
    }();
    return s_mesh;
}

struct Body
{
    Vector3 position;
    float timer = 0.0f;
};

void Agents_Engine(benchmark::State& state)
{
    std::shared_ptr<NavMesh> mesh = Yard();
    Points points;
    std::vector<NavMeshAgentCore> agents(AGENTS);
    std::vector<Body> bodies(AGENTS);
    for (int i = 0; i < AGENTS; ++i) {
        agents[static_cast<std::size_t>(i)].SetNavMesh(mesh);
        bodies[static_cast<std::size_t>(i)].position = points.Next();
        agents[static_cast<std::size_t>(i)].Warp(bodies[static_cast<std::size_t>(i)].position);
        bodies[static_cast<std::size_t>(i)].timer = REPLAN_EVERY * static_cast<float>(i) / AGENTS;
    }
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = vexbench::AllocationCount();
        for (int i = 0; i < AGENTS; ++i) {
            NavMeshAgentCore& agent = agents[static_cast<std::size_t>(i)];
            Body& body = bodies[static_cast<std::size_t>(i)];
            body.timer += FRAME;
            if (body.timer >= REPLAN_EVERY) {
                body.timer -= REPLAN_EVERY;
                agent.SetDestination(points.Next());
            }
            body.position = body.position + agent.desiredVelocity() * FRAME;
            agent.SetNextPosition(body.position);
        }
        allocations += vexbench::AllocationCount() - before;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// The same frame with Detour alone: a corridor per agent, nearest polygons by Detour's own box search.
void Agents_Detour(benchmark::State& state)
{
    std::shared_ptr<NavMesh> mesh = Yard();
    const dtNavMesh& navMesh = mesh->detourNavMesh();
    const float offset = mesh->detourHeightOffset();
    dtNavMeshQuery query;
    query.init(&navMesh, 4096);
    dtQueryFilter filter;
    const Vector3 e = mesh->queryExtents();
    const float extents[3] = {e.x, e.y, e.z};
    constexpr int MAX_POLYS = 1024;
    constexpr int MAX_CORNERS = 256;
    std::vector<dtPolyRef> polys(MAX_POLYS);
    std::array<float, MAX_CORNERS * 3> corners{};
    std::array<unsigned char, MAX_CORNERS> flags{};
    std::array<dtPolyRef, MAX_CORNERS> cornerRefs{};

    struct Agent
    {
        dtPathCorridor corridor;
        dtPolyRef ref = 0;
        bool hasPath = false;
        float velocity[3] = {0, 0, 0};
    };
    Points points;
    std::vector<Agent> agents(AGENTS);
    std::vector<Body> bodies(AGENTS);
    for (int i = 0; i < AGENTS; ++i) {
        Agent& agent = agents[static_cast<std::size_t>(i)];
        Body& body = bodies[static_cast<std::size_t>(i)];
        agent.corridor.init(256);
        body.position = points.Next();
        const float p[3] = {body.position.x, body.position.y + offset, body.position.z};
        float nearest[3];
        query.findNearestPoly(p, extents, &filter, &agent.ref, nearest);
        agent.corridor.reset(agent.ref, nearest);
        body.timer = REPLAN_EVERY * static_cast<float>(i) / AGENTS;
    }
    const float speed = 3.5f;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = vexbench::AllocationCount();
        for (int i = 0; i < AGENTS; ++i) {
            Agent& agent = agents[static_cast<std::size_t>(i)];
            Body& body = bodies[static_cast<std::size_t>(i)];
            body.timer += FRAME;
            if (body.timer >= REPLAN_EVERY) {
                body.timer -= REPLAN_EVERY;
                const Vector3 target = points.Next();
                const float t[3] = {target.x, target.y + offset, target.z};
                dtPolyRef endRef = 0;
                float end[3];
                query.findNearestPoly(t, extents, &filter, &endRef, end);
                int count = 0;
                if (endRef != 0 &&
                    dtStatusSucceed(query.findPath(agent.corridor.getFirstPoly(), endRef,
                                                   agent.corridor.getPos(), end, &filter, polys.data(),
                                                   &count, MAX_POLYS)) &&
                    count > 0) {
                    if (polys[static_cast<std::size_t>(count - 1)] != endRef)
                        query.closestPointOnPoly(polys[static_cast<std::size_t>(count - 1)], end, end,
                                                 nullptr);
                    agent.corridor.setCorridor(end, polys.data(), std::min(count, 256));
                    agent.hasPath = true;
                }
            }
            body.position =
                body.position + Vector3(agent.velocity[0], agent.velocity[1], agent.velocity[2]) * FRAME;
            const float p[3] = {body.position.x, body.position.y + offset, body.position.z};
            dtVset(agent.velocity, 0, 0, 0);
            if (agent.hasPath) {
                agent.corridor.movePosition(p, &query, &filter);
                const int n = agent.corridor.findCorners(corners.data(), flags.data(), cornerRefs.data(),
                                                         MAX_CORNERS, &query, &filter);
                if (n > 0) {
                    dtVsub(agent.velocity, corners.data(), agent.corridor.getPos());
                    const float length = dtVlen(agent.velocity);
                    if (length > 1e-6f) dtVscale(agent.velocity, agent.velocity, speed / length);
                }
            }
        }
        allocations += vexbench::AllocationCount() - before;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

std::vector<Vector3> SamplePoints()
{
    Points points;
    std::vector<Vector3> out;
    for (int i = 0; i < SAMPLES; ++i) {
        Vector3 p = points.Next();
        p.y = 0.5f;
        out.push_back(p);
    }
    return out;
}

void Samples_Engine(benchmark::State& state)
{
    std::shared_ptr<NavMesh> mesh = Yard();
    const std::vector<Vector3> points = SamplePoints();
    long long allocations = 0;
    int found = 0;
    for (auto _ : state) {
        const long long before = vexbench::AllocationCount();
        for (const Vector3& p : points) {
            engine::NavMeshHit hit;
            found += mesh->SamplePosition(p, hit, 2.0f, engine::NavMeshArea::AllAreas) ? 1 : 0;
        }
        allocations += vexbench::AllocationCount() - before;
    }
    benchmark::DoNotOptimize(found);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void Samples_Detour(benchmark::State& state)
{
    std::shared_ptr<NavMesh> mesh = Yard();
    const float offset = mesh->detourHeightOffset();
    dtNavMeshQuery query;
    query.init(&mesh->detourNavMesh(), 4096);
    dtQueryFilter filter;
    const float extents[3] = {2, 2, 2};
    const std::vector<Vector3> points = SamplePoints();
    long long allocations = 0;
    int found = 0;
    for (auto _ : state) {
        const long long before = vexbench::AllocationCount();
        for (const Vector3& p : points) {
            const float center[3] = {p.x, p.y + offset, p.z};
            dtPolyRef ref = 0;
            float nearest[3];
            query.findNearestPoly(center, extents, &filter, &ref, nearest);
            found += ref != 0 ? 1 : 0;
        }
        allocations += vexbench::AllocationCount() - before;
    }
    benchmark::DoNotOptimize(found);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

BENCHMARK(Agents_Engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(Agents_Detour)->Unit(benchmark::kMicrosecond);
BENCHMARK(Samples_Engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(Samples_Detour)->Unit(benchmark::kMicrosecond);

// Prints each engine benchmark's time over its Detour baseline once all have run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) m_times[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [name, time] : m_times) {
            const std::size_t at = name.find("_Engine");
            if (at == std::string::npos) continue;
            std::string baseline = name;
            baseline.replace(at, 7, "_Detour");
            auto it = m_times.find(baseline);
            if (it != m_times.end() && it->second > 0.0)
                std::printf("%s / %s = %.2f\n", name.c_str(), baseline.c_str(), time / it->second);
        }
    }

private:
    std::map<std::string, double> m_times;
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
