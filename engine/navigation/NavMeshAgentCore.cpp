#include "engine/navigation/NavMeshAgentCore.h"

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshImpl.h"

#include <DetourCommon.h>
#include <DetourPathCorridor.h>

#include <array>
#include <cmath>

namespace engine {

struct NavMeshAgentCore::State
{
    static constexpr int MAX_CORRIDOR = 256;
    static constexpr int MAX_CORNERS = 256;
    static constexpr int MAX_VISITED = 16;

    std::weak_ptr<NavMesh> mesh;
    std::uint32_t meshVersion = 0;
    dtPathCorridor corridor;

    bool enabled = true;
    bool onMesh = false;
    bool hasPath = false;
    bool isStopped = false;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    dtPolyRef ref = 0;
    Vector3 position;
    Vector3 destination;
    Vector3 pathEnd;

    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;
    float stoppingDistance = 0.0f;
    int areaMask = NavMeshArea::AllAreas;

    std::vector<Vector3> corners;
    float remaining = 0.0f;
    std::array<float, MAX_CORNERS * 3> cornerPoints{};
    std::array<unsigned char, MAX_CORNERS> cornerFlags{};
    std::array<dtPolyRef, MAX_CORNERS> cornerPolys{};
    std::array<dtPolyRef, MAX_VISITED> visited{};

    State()
    {
        corridor.init(MAX_CORRIDOR);
        corners.reserve(MAX_CORNERS + 1);
    }

    void Filter(dtQueryFilter& filter) const { NavMesh::Impl::MakeFilter(areaMask, filter); }

    void ClearPath()
    {
        hasPath = false;
        status = NavMeshPathStatus::PathInvalid;
        corners.clear();
        remaining = 0.0f;
    }

    void Detach()
    {
        ClearPath();
        onMesh = false;
        ref = 0;
    }

    // The mesh, once the agent has caught up with its changes: attached again where it stood and its path
    // planned again. Null (and the agent off the mesh) when the mesh is gone.
    std::shared_ptr<NavMesh> Sync()
    {
        std::shared_ptr<NavMesh> current = mesh.lock();
        if (!current) {
            Detach();
            return nullptr;
        }
        if (current->version() != meshVersion) {
            meshVersion = current->version();
            if (onMesh) {
                const bool replan = hasPath;
                Attach(*current, position);
                if (replan && onMesh) Plan(*current, destination);
            }
        }
        return current;
    }

    void Attach(NavMesh& navMesh, const Vector3& at)
    {
        ClearPath();
        position = at;
        onMesh = false;
        ref = 0;
        if (!enabled) return;
        const NavMesh::Impl& m = *navMesh.m_impl;
        dtQueryFilter filter;
        Filter(filter);
        float mapped[3];
        if (m.MapPoint(at, filter, ref, mapped)) {
            onMesh = true;
            position = m.OnSurface(ref, mapped);
        }
    }

    bool Plan(NavMesh& navMesh, const Vector3& target)
    {
        NavMesh::Impl& m = *navMesh.m_impl;
        dtQueryFilter filter;
        Filter(filter);
        dtPolyRef endRef = 0;
        float endPos[3];
        if (!m.MapPoint(target, filter, endRef, endPos)) return false;
        float start[3];
        m.ToDetour(position, start);
        int count = 0;
        const dtStatus found = m.query->findPath(ref, endRef, start, endPos, &filter, m.pathPolys.data(),
                                                 &count, NavMesh::Impl::MAX_PATH_POLYS);
        if (dtStatusFailed(found) || count == 0) return false;
        const bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT) || m.pathPolys[count - 1] != endRef ||
                             count > MAX_CORRIDOR;
        const int kept = std::min(count, MAX_CORRIDOR);
        float end[3];
        dtVcopy(end, endPos);
        if (partial) m.query->closestPointOnPoly(m.pathPolys[kept - 1], endPos, end, nullptr);

        corridor.reset(ref, start);
        corridor.setCorridor(end, m.pathPolys.data(), kept);
        hasPath = true;
        status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
        destination = m.OnSurface(endRef, endPos);
        pathEnd = m.OnSurface(m.pathPolys[kept - 1], end);
        meshVersion = navMesh.version();
        UpdateCorners(navMesh);
        return true;
    }

    void UpdateCorners(NavMesh& navMesh)
    {
        corners.clear();
        remaining = 0.0f;
        if (!hasPath) return;
        NavMesh::Impl& m = *navMesh.m_impl;
        dtQueryFilter filter;
        Filter(filter);
        const int count = corridor.findCorners(cornerPoints.data(), cornerFlags.data(), cornerPolys.data(),
                                               MAX_CORNERS, m.query, &filter);
        corners.push_back(position);
        for (int i = 0; i < count; ++i) {
            const std::size_t at = static_cast<std::size_t>(i);
            // The end point's entry names no polygon: it lies on the corridor's last one.
            const dtPolyRef cornerRef = cornerPolys[at] != 0 ? cornerPolys[at] : corridor.getLastPoly();
            const Vector3 corner = m.OnSurface(cornerRef, &cornerPoints[at * 3]);
            remaining += (corner - corners.back()).magnitude();
            corners.push_back(corner);
        }
    }

    void Follow(NavMesh& navMesh, const Vector3& target)
    {
        NavMesh::Impl& m = *navMesh.m_impl;
        dtQueryFilter filter;
        Filter(filter);
        float goal[3];
        m.ToDetour(target, goal);
        if (hasPath) {
            if (corridor.movePosition(goal, m.query, &filter)) {
                ref = corridor.getFirstPoly();
                position = m.OnSurface(ref, corridor.getPos());
            }
            UpdateCorners(navMesh);
            return;
        }
        float start[3];
        m.ToDetour(position, start);
        float result[3];
        int visitedCount = 0;
        if (dtStatusFailed(m.query->moveAlongSurface(ref, start, goal, &filter, result, visited.data(),
                                                     &visitedCount, MAX_VISITED)) ||
            visitedCount == 0)
            return;
        ref = visited[static_cast<std::size_t>(visitedCount - 1)];
        position = m.OnSurface(ref, result);
    }
};

NavMeshAgentCore::NavMeshAgentCore() : m_state(std::make_unique<State>()) {}
NavMeshAgentCore::~NavMeshAgentCore() = default;
NavMeshAgentCore::NavMeshAgentCore(NavMeshAgentCore&&) noexcept = default;
NavMeshAgentCore& NavMeshAgentCore::operator=(NavMeshAgentCore&&) noexcept = default;

void NavMeshAgentCore::SetNavMesh(const std::shared_ptr<NavMesh>& mesh)
{
    State& s = *m_state;
    s.mesh = mesh;
    s.Detach();
    if (mesh) {
        s.meshVersion = mesh->version();
        s.Attach(*mesh, s.position);
    }
}

bool NavMeshAgentCore::enabled() const
{
    return m_state->enabled;
}

void NavMeshAgentCore::SetEnabled(bool value)
{
    State& s = *m_state;
    if (s.enabled == value) return;
    s.enabled = value;
    s.Detach();
    if (value)
        if (std::shared_ptr<NavMesh> mesh = s.Sync()) s.Attach(*mesh, s.position);
}

bool NavMeshAgentCore::isOnNavMesh() const
{
    return m_state->onMesh;
}

bool NavMeshAgentCore::Warp(const Vector3& position)
{
    State& s = *m_state;
    std::shared_ptr<NavMesh> mesh = s.Sync();
    s.Detach();
    s.position = position;
    if (mesh) s.Attach(*mesh, position);
    return s.onMesh;
}

Vector3 NavMeshAgentCore::nextPosition() const
{
    return m_state->position;
}

void NavMeshAgentCore::SetNextPosition(const Vector3& position)
{
    State& s = *m_state;
    std::shared_ptr<NavMesh> mesh = s.Sync();
    if (!mesh || !s.enabled || !s.onMesh) {
        s.position = position;
        return;
    }
    s.Follow(*mesh, position);
}

bool NavMeshAgentCore::SetDestination(const Vector3& target)
{
    State& s = *m_state;
    std::shared_ptr<NavMesh> mesh = s.Sync();
    if (!mesh || !s.enabled || !s.onMesh) return false;
    return s.Plan(*mesh, target);
}

Vector3 NavMeshAgentCore::destination() const
{
    return m_state->destination;
}

void NavMeshAgentCore::ResetPath()
{
    m_state->ClearPath();
}

bool NavMeshAgentCore::hasPath() const
{
    return m_state->hasPath;
}

bool NavMeshAgentCore::pathPending() const
{
    const State& s = *m_state;
    if (!s.hasPath) return false;
    std::shared_ptr<NavMesh> mesh = s.mesh.lock();
    return mesh && mesh->version() != s.meshVersion;
}

NavMeshPathStatus NavMeshAgentCore::pathStatus() const
{
    return m_state->status;
}

bool NavMeshAgentCore::isStopped() const
{
    return m_state->isStopped;
}

void NavMeshAgentCore::SetIsStopped(bool value)
{
    m_state->isStopped = value;
}

Vector3 NavMeshAgentCore::desiredVelocity() const
{
    const State& s = *m_state;
    if (!s.hasPath || s.corners.size() < 2 || s.remaining <= s.stoppingDistance) return {};
    const Vector3 towards = s.corners[1] - s.position;
    const float length = towards.magnitude();
    if (length < 1e-6f) return {};
    return towards * (s.speed / length);
}

Vector3 NavMeshAgentCore::steeringTarget() const
{
    const State& s = *m_state;
    if (!s.hasPath) return s.position;
    return s.corners.size() >= 2 ? s.corners[1] : s.pathEnd;
}

float NavMeshAgentCore::remainingDistance() const
{
    return m_state->hasPath ? m_state->remaining : 0.0f;
}

std::span<const Vector3> NavMeshAgentCore::corners() const
{
    return m_state->corners;
}

float NavMeshAgentCore::radius() const
{
    return m_state->radius;
}
void NavMeshAgentCore::SetRadius(float value)
{
    m_state->radius = value;
}
float NavMeshAgentCore::height() const
{
    return m_state->height;
}
void NavMeshAgentCore::SetHeight(float value)
{
    m_state->height = value;
}
float NavMeshAgentCore::speed() const
{
    return m_state->speed;
}
void NavMeshAgentCore::SetSpeed(float value)
{
    m_state->speed = value;
}
float NavMeshAgentCore::stoppingDistance() const
{
    return m_state->stoppingDistance;
}
void NavMeshAgentCore::SetStoppingDistance(float value)
{
    m_state->stoppingDistance = value;
}
int NavMeshAgentCore::areaMask() const
{
    return m_state->areaMask;
}
void NavMeshAgentCore::SetAreaMask(int value)
{
    m_state->areaMask = value;
}

} // namespace engine
