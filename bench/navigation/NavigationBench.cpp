// Navigation costs per frame, each against the same work done with Detour directly, both sides run
// interleaved in one benchmark (engine_us, detour_us and their ratio):
//   Agents:  100 agents following their bodies, each re-planning once every 0.5 s (30 frames a second);
//   Samples: 1,000 nearest-point samples within 2 m.
// Each also reports the heap allocations the engine side makes per frame (the steady state should make none).

#include "AllocationCounter.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgentCore.h"
#include "engine/navigation/NavMeshDetour.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::NavMesh;
using engine::NavMeshAgentCore;
using engine::Vector3;

constexpr std::size_t AGENTS = 100;
constexpr int SAMPLES = 1000;
constexpr float FRAME = 1.0f / 30.0f;
// Half a second is 15 frames of FRAME, so with the agents' timers staggered, about 100 / 15, or 6
// to 7 agents, re-plan in a frame.
constexpr float REPLAN_EVERY = 0.5f;
constexpr float YARD = 60.0f;

// A fixed sequence of points over the yard.
class Points
{
public:
    // Keeps 2 m clear of the yard's edge: a Uniform() of 0 gives -28 and 0.75 gives 0.75 * 56 - 28
    // = 14, with 28 itself excluded. x is drawn before z, and that order is part of the fixed
    // sequence.
    Vector3 Next()
    {
        const float x = Uniform() * (YARD - 4.0f) - (YARD - 4.0f) * 0.5f;
        const float z = Uniform() * (YARD - 4.0f) - (YARD - 4.0f) * 0.5f;
        return {x, 0.0f, z};
    }

private:
    float Uniform()
    {
        // A linear congruential step that relies on unsigned 64-bit wrap-around. The shift below
        // keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and
        // cannot round up to 1.
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>(m_state >> 40) / static_cast<float>(1ull << 24);
    }
    // Each Points object starts from this same state, so the engine side and the Detour side,
    // which own one each, get equal points as long as they draw them in the same order.
    std::uint64_t m_state = 12345;
};

// A 60 m yard with a grid of 36 pillars.
std::shared_ptr<NavMesh> Yard()
{
    // Built on the first call and shared from then on, so both sides query the same mesh and no
    // measured frame pays for the build.
    static std::shared_ptr<NavMesh> s_mesh = [] {
        engine::NavMeshBuildInput input;
        const float h = YARD * 0.5f;
        const Vector3 floor[4] = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
        // With this winding the normals of both triangles point up (+Y); swapping two indices of a
        // triangle would turn it face down.
        const int indices[6] = {0, 2, 1, 0, 3, 2};
        input.AddTriangles(floor, indices, engine::NavMeshArea::Walkable);
        // Pillar centres run from -25 to 25 in steps of 10 m on both axes: i = 0 gives -25, i = 5
        // gives 25.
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

// The simulated character that an agent steers. The timer holds the seconds since its last
// re-plan; both sides use this type, so their schedules match.
struct Body
{
    Vector3 position;
    float timer = 0.0f;
};

// 100 agents following their bodies, each re-planning once every 0.5 s.
class EngineAgents
{
public:
    EngineAgents() : m_mesh(Yard()), m_agents(AGENTS), m_bodies(AGENTS)
    {
        for (std::size_t i = 0; i < AGENTS; ++i) {
            m_agents[i].SetNavMesh(m_mesh);
            m_bodies[i].position = m_points.Next();
            m_agents[i].Warp(m_bodies[i].position);
            // Spreads the re-plans over the half second: agent i starts at 0.005 * i s. Agent 99
            // starts at 0.495 and re-plans in the first frame, agent 0 waits about 15 frames. With
            // equal timers all 100 searches would land in one frame.
            m_bodies[i].timer = REPLAN_EVERY * static_cast<float>(i) / static_cast<float>(AGENTS);
        }
    }

    void Frame()
    {
        for (std::size_t i = 0; i < AGENTS; ++i) {
            NavMeshAgentCore& agent = m_agents[i];
            Body& body = m_bodies[i];
            body.timer += FRAME;
            if (body.timer >= REPLAN_EVERY) {
                // Subtracting the period, not zeroing the timer, keeps the overshoot, so the
                // average interval stays at 0.5 s.
                body.timer -= REPLAN_EVERY;
                agent.SetDestination(m_points.Next());
            }
            // The body moves first, by the velocity the agent wants, and the agent is then told
            // where the body ended up. DetourAgents::Frame keeps the same order.
            body.position = body.position + agent.desiredVelocity() * FRAME;
            agent.SetNextPosition(body.position);
        }
    }

private:
    std::shared_ptr<NavMesh> m_mesh;
    Points m_points;
    std::vector<NavMeshAgentCore> m_agents;
    std::vector<Body> m_bodies;
};

// The same frame with Detour alone: a corridor per agent, nearest polygons by Detour's own box search.
class DetourAgents
{
public:
    // Draws one start point per agent in index order, as EngineAgents does, so both sides start
    // from the same places. m_offset is read through m_mesh, so m_mesh must stay declared before
    // it.
    DetourAgents()
        : m_mesh(Yard()), m_offset(engine::NavMeshDetour::HeightOffsetOf(*m_mesh)), m_agents(AGENTS),
          m_bodies(AGENTS)
    {
        m_query.init(&engine::NavMeshDetour::MeshOf(*m_mesh), 4096);
        const Vector3 e = m_mesh->queryExtents();
        m_extents[0] = e.x;
        m_extents[1] = e.y;
        m_extents[2] = e.z;
        for (std::size_t i = 0; i < AGENTS; ++i) {
            Agent& agent = m_agents[i];
            Body& body = m_bodies[i];
            agent.corridor.init(MAX_CORRIDOR);
            body.position = m_points.Next();
            // Detour's heights differ from the engine's by m_offset, so it is added to y before
            // each query here, in Frame and in Plan.
            const float p[3] = {body.position.x, body.position.y + m_offset, body.position.z};
            float nearest[3];
            m_query.findNearestPoly(p, m_extents, &m_filter, &agent.ref, nearest);
            agent.corridor.reset(agent.ref, nearest);
            body.timer = REPLAN_EVERY * static_cast<float>(i) / static_cast<float>(AGENTS);
        }
    }

    void Frame()
    {
        for (std::size_t i = 0; i < AGENTS; ++i) {
            Agent& agent = m_agents[i];
            Body& body = m_bodies[i];
            body.timer += FRAME;
            if (body.timer >= REPLAN_EVERY) {
                body.timer -= REPLAN_EVERY;
                Plan(agent, m_points.Next());
            }
            // Uses the velocity worked out in the previous frame, so this must run before the
            // reset below. Velocity is a difference of two Detour positions, so the height offset
            // cancels and needs no correction here.
            body.position =
                body.position + Vector3(agent.velocity[0], agent.velocity[1], agent.velocity[2]) * FRAME;
            const float p[3] = {body.position.x, body.position.y + m_offset, body.position.z};
            dtVset(agent.velocity, 0, 0, 0);
            // Until a first plan succeeds the velocity stays zero and the body stands still, while
            // its timer goes on running and tries again at the next re-plan.
            if (!agent.hasPath) continue;
            agent.corridor.movePosition(p, &m_query, &m_filter);
            const int n = agent.corridor.findCorners(m_corners.data(), m_flags.data(), m_cornerRefs.data(),
                                                     MAX_CORNERS, &m_query, &m_filter);
            if (n > 0) {
                // Heads for the first corner at a constant SPEED, which is 3.5 / 30, or about 0.12
                // m a frame. The length check avoids a division by zero when the corner coincides
                // with the position; with no corners left the body stops.
                dtVsub(agent.velocity, m_corners.data(), agent.corridor.getPos());
                const float length = dtVlen(agent.velocity);
                if (length > 1e-6f) dtVscale(agent.velocity, agent.velocity, SPEED / length);
            }
        }
    }

private:
    static constexpr int MAX_POLYS = 1024;
    static constexpr int MAX_CORRIDOR = 256;
    static constexpr int MAX_CORNERS = 256;
    static constexpr float SPEED = 3.5f;

    struct Agent
    {
        dtPathCorridor corridor;
        dtPolyRef ref = 0;
        bool hasPath = false;
        float velocity[3] = {0, 0, 0};
    };

    // Plans from the corridor's current polygon and position, so only the target needs a
    // nearest-polygon search. On failure it returns before touching the corridor: an agent that
    // already had a path keeps following the old one.
    void Plan(Agent& agent, const Vector3& target)
    {
        const float t[3] = {target.x, target.y + m_offset, target.z};
        dtPolyRef endRef = 0;
        float end[3];
        m_query.findNearestPoly(t, m_extents, &m_filter, &endRef, end);
        int count = 0;
        if (endRef == 0 ||
            dtStatusFailed(m_query.findPath(agent.corridor.getFirstPoly(), endRef, agent.corridor.getPos(),
                                            end, &m_filter, m_polys.data(), &count, MAX_POLYS)) ||
            count == 0)
            return;
        const dtPolyRef last = m_polys[static_cast<std::size_t>(count - 1)];
        // A search that cannot reach the target's polygon ends at another one, so the end point is
        // moved onto that last polygon to keep the target and the path consistent.
        if (last != endRef) m_query.closestPointOnPoly(last, end, end, nullptr);
        agent.corridor.setCorridor(end, m_polys.data(), std::min(count, MAX_CORRIDOR));
        agent.hasPath = true;
    }

    std::shared_ptr<NavMesh> m_mesh;
    float m_offset;
    dtNavMeshQuery m_query;
    dtQueryFilter m_filter;
    float m_extents[3] = {0, 0, 0};
    Points m_points;
    std::vector<Agent> m_agents;
    std::vector<Body> m_bodies;
    // Scratch buffers shared by all agents and reused by each call, so planning and corner finding
    // need no buffers of their own per frame. m_corners holds three floats per corner, the first
    // corner in front.
    std::vector<dtPolyRef> m_polys = std::vector<dtPolyRef>(MAX_POLYS);
    std::array<float, MAX_CORNERS * 3> m_corners{};
    std::array<unsigned char, MAX_CORNERS> m_flags{};
    std::array<dtPolyRef, MAX_CORNERS> m_cornerRefs{};
};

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

// 1,000 nearest-point samples within 2 m.
class EngineSamples
{
public:
    void Frame()
    {
        for (const Vector3& p : m_points) {
            engine::NavMeshHit hit;
            // The count runs on over the frames and is handed to DoNotOptimize, so the compiler
            // cannot drop the queries as unused.
            m_found += m_mesh->SamplePosition(p, hit, 2.0f, engine::NavMeshArea::AllAreas) ? 1 : 0;
        }
        benchmark::DoNotOptimize(m_found);
    }

private:
    std::shared_ptr<NavMesh> m_mesh = Yard();
    std::vector<Vector3> m_points = SamplePoints();
    int m_found = 0;
};

// The same samples put straight to Detour, at the same points. Its query refers to the mesh
// without owning it, so m_mesh is held here and, declared first, is destroyed last.
class DetourSamples
{
public:
    DetourSamples() { m_query.init(&engine::NavMeshDetour::MeshOf(*m_mesh), 4096); }

    void Frame()
    {
        const float offset = engine::NavMeshDetour::HeightOffsetOf(*m_mesh);
        // Detour takes half-extents, so the search box reaches 2 m each way along every axis: it
        // is a box 4 m wide, not a ball of 2 m radius.
        const float extents[3] = {2, 2, 2};
        for (const Vector3& p : m_points) {
            const float center[3] = {p.x, p.y + offset, p.z};
            dtPolyRef ref = 0;
            float nearest[3];
            m_query.findNearestPoly(center, extents, &m_filter, &ref, nearest);
            m_found += ref != 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(m_found);
    }

private:
    std::shared_ptr<NavMesh> m_mesh = Yard();
    dtNavMeshQuery m_query;
    dtQueryFilter m_filter;
    std::vector<Vector3> m_points = SamplePoints();
    int m_found = 0;
};

// Processor time of the calling thread, in seconds: the two sides are timed apart inside one loop.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct SideCost
{
    double seconds = 0.0;
    std::uint64_t allocations = 0;

    // The allocation counter is read outside the two clock readings, so its own cost stays out of
    // the time. Results add up over calls and are divided by the frame count in Interleaved.
    template <class Side> void Measure(Side& side)
    {
        const std::uint64_t allocationsBefore = vexbench::AllocationCount();
        const double before = ThreadSeconds();
        side.Frame();
        seconds += ThreadSeconds() - before;
        allocations += vexbench::AllocationCount() - allocationsBefore;
    }
};

// One frame of each side per iteration, alternating which goes first, so that both see the same machine
// (load, clock, caches); reports each side's cost per frame and their ratio.
template <class Engine, class Detour> void Interleaved(benchmark::State& state)
{
    // Both sides are set up before the loop, so building the mesh and placing the agents is not
    // counted. The library may call this function several times with different iteration counts,
    // and each call starts again from the same state.
    Engine engineSide;
    Detour detourSide;
    SideCost engineCost;
    SideCost detourCost;
    bool engineFirst = true;
    for (auto _ : state) {
        if (engineFirst) {
            engineCost.Measure(engineSide);
            detourCost.Measure(detourSide);
        } else {
            detourCost.Measure(detourSide);
            engineCost.Measure(engineSide);
        }
        engineFirst = !engineFirst;
    }
    const double frames = static_cast<double>(state.iterations());
    // Seconds to microseconds per frame: 0.03 s over 100 frames gives 300. The library's own time
    // column covers both sides together, so these counters are what tells them apart.
    state.counters["engine_us"] = benchmark::Counter(engineCost.seconds * 1e6 / frames);
    state.counters["detour_us"] = benchmark::Counter(detourCost.seconds * 1e6 / frames);
    // Both sides ran the same number of frames, so the totals can be divided directly. Above 1 the
    // engine is the slower; 0 stands for a Detour time too small to measure.
    state.counters["ratio"] =
        benchmark::Counter(detourCost.seconds > 0.0 ? engineCost.seconds / detourCost.seconds : 0.0);
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(engineCost.allocations) / frames);
}

BENCHMARK_TEMPLATE(Interleaved, EngineAgents, DetourAgents)->Name("Agents")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(Interleaved, EngineSamples, DetourSamples)->Name("Samples")->Unit(benchmark::kMicrosecond);

// Prints each comparison's engine-over-Detour ratio once all have run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto ratio = run.counters.find("ratio");
            // Takes plain runs and leaves out aggregates such as means. With repetitions, runs of
            // the same name overwrite each other and the last ratio is the one printed.
            if (run.run_type == Run::RT_Iteration && ratio != run.counters.end())
                m_ratios[run.benchmark_name()] = ratio->second.value;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [name, ratio] : m_ratios)
            std::printf("%s: engine / Detour = %.2f\n", name.c_str(), ratio);
    }

private:
    std::map<std::string, double> m_ratios;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows from argv, so whatever is left is a mistyped or
    // unknown option and ends the program before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
