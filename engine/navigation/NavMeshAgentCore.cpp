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
    // Corners whose surface point is kept from one update of the corners to the next.
    static constexpr int KNOWN_CORNERS = 16;
    // Closer than this to the next corner, the agent has no heading.
    static constexpr float MIN_HEADING = 1e-6f;
    // An off-mesh link is taken within this many agent radii (sideways) of its start.
    static constexpr float LINK_TRIGGER_RADII = 2.25f;

    // The corners of the path found by the last update: Detour's point and polygon of each, and the surface
    // point worked out for it. A corner found again keeps its surface point, so that a height is looked up
    // once per corner rather than once per frame.
    struct KnownCorners
    {
        std::array<float, KNOWN_CORNERS * 3> points{};
        std::array<dtPolyRef, KNOWN_CORNERS> polys{};
        std::array<Vector3, KNOWN_CORNERS> surface{};
        int count = 0;
    };

    // The mesh is not owned: `meshPointer` is used only while `mesh` has not expired (one thread at a time).
    std::weak_ptr<NavMesh> mesh;
    NavMesh* meshPointer = nullptr;
    std::uint32_t meshVersion = 0;
    dtPathCorridor corridor;
    dtQueryFilter filter; // of areaMask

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
    std::array<KnownCorners, 2> known;
    int lastKnown = 0; // the entry of `known` the last update filled

    // The off-mesh link whose start is the last corner found (0: none), and the link being crossed: where
    // it lands (polygon and point, Detour space) and what the agent reports of it.
    dtPolyRef linkAhead = 0;
    std::array<float, 3> linkAheadStart{};
    bool onLink = false;
    dtPolyRef linkLanding = 0;
    std::array<float, 3> linkEnd{};
    NavMeshLinkData link;
    std::uint32_t linksBegun = 0;

    State()
    {
        corridor.init(MAX_CORRIDOR);
        // The position, the end of a link being crossed, and the corners after it.
        corners.reserve(MAX_CORNERS + 2);
        NavMesh::Impl::MakeFilter(areaMask, filter);
    }

    void SetAreaMask(int mask)
    {
        areaMask = mask;
        NavMesh::Impl::MakeFilter(areaMask, filter);
    }

    // Leaving the path also leaves the link being crossed.
    void ClearPath()
    {
        hasPath = false;
        status = NavMeshPathStatus::PathInvalid;
        corners.clear();
        remaining = 0.0f;
        known[static_cast<std::size_t>(lastKnown)].count = 0;
        linkAhead = 0;
        onLink = false;
    }

    void Detach()
    {
        ClearPath();
        onMesh = false;
        ref = 0;
    }

    void UseMesh(const std::shared_ptr<NavMesh>& navMesh)
    {
        mesh = navMesh;
        meshPointer = navMesh.get();
    }

    // The mesh, once the agent has caught up with its changes: attached again where it stood and its path
    // planned again. Null (and the agent off the mesh) when the mesh is gone.
    NavMesh* Sync()
    {
        if (meshPointer == nullptr || mesh.expired()) {
            meshPointer = nullptr;
            Detach();
            return nullptr;
        }
        NavMesh& current = *meshPointer;
        if (current.version() != meshVersion) {
            meshVersion = current.version();
            if (onMesh && onLink && LandAgain(current) && Plan(current, destination)) return &current;
            if (onMesh) {
                const bool replan = hasPath;
                Attach(current, position);
                if (replan && onMesh) Plan(current, destination);
            }
        }
        return &current;
    }

    // The link being crossed, after its tiles were rebuilt: its landing polygon found again.
    bool LandAgain(NavMesh& navMesh)
    {
        const NavMesh::Impl& m = *navMesh.m_impl;
        dtPolyRef landing = 0;
        float mapped[3];
        if (!m.MapPoint(link.endPosition, filter, landing, mapped)) return false;
        linkLanding = landing;
        dtVcopy(linkEnd.data(), mapped);
        ref = landing;
        return true;
    }

    void Attach(NavMesh& navMesh, const Vector3& at)
    {
        ClearPath();
        position = at;
        onMesh = false;
        ref = 0;
        if (!enabled) return;
        const NavMesh::Impl& m = *navMesh.m_impl;
        float mapped[3];
        if (m.MapPoint(at, filter, ref, mapped)) {
            onMesh = true;
            position = m.OnSurface(ref, mapped);
        }
    }

    // On a link, the path is planned on from where the link lands.
    bool Plan(NavMesh& navMesh, const Vector3& target)
    {
        NavMesh::Impl& m = *navMesh.m_impl;
        dtPolyRef endRef = 0;
        float endPos[3];
        if (!m.MapPoint(target, filter, endRef, endPos)) return false;
        float start[3];
        if (onLink)
            dtVcopy(start, linkEnd.data());
        else
            m.ToDetour(position, start);
        const dtPolyRef startRef = onLink ? linkLanding : ref;
        int count = 0;
        const dtStatus found = m.query->findPath(startRef, endRef, start, endPos, &filter, m.pathPolys.data(),
                                                 &count, NavMesh::Impl::MAX_PATH_POLYS);
        if (dtStatusFailed(found) || count == 0) return false;
        const bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT) || m.pathPolys[count - 1] != endRef ||
                             count > MAX_CORRIDOR;
        const int kept = std::min(count, MAX_CORRIDOR);
        float end[3];
        dtVcopy(end, endPos);
        if (partial) m.query->closestPointOnPoly(m.pathPolys[kept - 1], endPos, end, nullptr);

        corridor.reset(startRef, start);
        corridor.setCorridor(end, m.pathPolys.data(), kept);
        hasPath = true;
        status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
        destination = m.OnSurface(endRef, endPos);
        pathEnd = m.OnSurface(m.pathPolys[kept - 1], end);
        meshVersion = navMesh.version();
        UpdateCorners(navMesh);
        TryBeginLink(navMesh);
        return true;
    }

    // The corners from the position to the path's end; on a link the link's end comes first.
    void UpdateCorners(NavMesh& navMesh)
    {
        corners.clear();
        remaining = 0.0f;
        linkAhead = 0;
        if (!hasPath) return;
        const NavMesh::Impl& m = *navMesh.m_impl;
        const int count = corridor.findCorners(cornerPoints.data(), cornerFlags.data(), cornerPolys.data(),
                                               MAX_CORNERS, m.query, &filter);
        const KnownCorners& before = known[static_cast<std::size_t>(lastKnown)];
        lastKnown = 1 - lastKnown;
        KnownCorners& now = known[static_cast<std::size_t>(lastKnown)];
        now.count = 0;
        corners.push_back(position);
        if (onLink) {
            remaining += (link.endPosition - position).magnitude();
            corners.push_back(link.endPosition);
        }
        // The corners stop at the start of a link ahead: its polygon is the corner's.
        if (count > 0 &&
            (cornerFlags[static_cast<std::size_t>(count - 1)] & DT_STRAIGHTPATH_OFFMESH_CONNECTION)) {
            linkAhead = cornerPolys[static_cast<std::size_t>(count - 1)];
            dtVcopy(linkAheadStart.data(), &cornerPoints[static_cast<std::size_t>(count - 1) * 3]);
        }
        int next = 0; // corners keep their order along the path: the next one is sought after the last found
        for (int i = 0; i < count; ++i) {
            const std::size_t at = static_cast<std::size_t>(i);
            const float* point = &cornerPoints[at * 3];
            // The end point's entry names no polygon: it lies on the corridor's last one.
            const dtPolyRef cornerRef = cornerPolys[at] != 0 ? cornerPolys[at] : corridor.getLastPoly();
            int found = next;
            while (found < before.count && !SameCorner(before, found, point, cornerRef))
                ++found;
            Vector3 corner;
            if (found < before.count) {
                corner = before.surface[static_cast<std::size_t>(found)];
                next = found + 1;
            } else {
                corner = m.OnSurface(cornerRef, point);
            }
            if (now.count < KNOWN_CORNERS) {
                const std::size_t k = static_cast<std::size_t>(now.count++);
                dtVcopy(&now.points[k * 3], point);
                now.polys[k] = cornerRef;
                now.surface[k] = corner;
            }
            remaining += (corner - corners.back()).magnitude();
            corners.push_back(corner);
        }
    }

    static bool SameCorner(const KnownCorners& set, int index, const float* point, dtPolyRef ref)
    {
        const std::size_t at = static_cast<std::size_t>(index);
        const float* p = &set.points[at * 3];
        return set.polys[at] == ref && p[0] == point[0] && p[1] == point[1] && p[2] == point[2];
    }

    // Within reach of the link ahead: the path moves over it, and the agent is on the link.
    void TryBeginLink(NavMesh& navMesh)
    {
        if (onLink || linkAhead == 0) return;
        NavMesh::Impl& m = *navMesh.m_impl;
        float at[3];
        m.ToDetour(position, at);
        const float trigger = LINK_TRIGGER_RADII * radius;
        if (!(dtVdist2DSqr(at, linkAheadStart.data()) < trigger * trigger)) return;
        dtPolyRef refs[2] = {0, 0};
        float startPos[3];
        float endPos[3];
        if (!corridor.moveOverOffmeshConnection(linkAhead, refs, startPos, endPos, m.query) ||
            corridor.getPathCount() == 0)
            return;
        const dtOffMeshConnection* connection = m.navMesh->getOffMeshConnectionByRef(refs[1]);
        onLink = true;
        ++linksBegun;
        linkLanding = corridor.getFirstPoly();
        ref = linkLanding;
        dtVcopy(linkEnd.data(), endPos);
        link.startPosition = m.OnSurface(refs[0], startPos);
        link.endPosition = m.OnSurface(linkLanding, endPos);
        link.linkIndex = connection != nullptr ? static_cast<int>(connection->userId) : -1;
        UpdateCorners(navMesh);
    }

    // The body has crossed the link once it stands within the agent's radius (sideways) and height of its
    // end.
    bool ReachedLinkEnd(const Vector3& body) const
    {
        const float dx = body.x - link.endPosition.x;
        const float dz = body.z - link.endPosition.z;
        return dx * dx + dz * dz <= radius * radius && std::fabs(body.y - link.endPosition.y) <= height;
    }

    // On a link the agent stands where the body is until the body reaches the link's end; from there it
    // follows the mesh again.
    void Follow(NavMesh& navMesh, const Vector3& target)
    {
        NavMesh::Impl& m = *navMesh.m_impl;
        if (onLink) {
            if (!ReachedLinkEnd(target)) {
                position = target;
                UpdateCorners(navMesh);
                return;
            }
            onLink = false;
            ref = linkLanding;
            position = link.endPosition;
        }
        float goal[3];
        m.ToDetour(target, goal);
        if (hasPath) {
            if (corridor.movePosition(goal, m.query, &filter)) {
                ref = corridor.getFirstPoly();
                position = m.OnSurface(ref, corridor.getPos());
            }
            UpdateCorners(navMesh);
            TryBeginLink(navMesh);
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
    s.UseMesh(mesh);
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
        if (NavMesh* mesh = s.Sync()) s.Attach(*mesh, s.position);
}

bool NavMeshAgentCore::isOnNavMesh() const
{
    return m_state->onMesh;
}

bool NavMeshAgentCore::Warp(const Vector3& position)
{
    State& s = *m_state;
    NavMesh* mesh = s.Sync();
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
    NavMesh* mesh = s.Sync();
    if (mesh == nullptr || !s.enabled || !s.onMesh) {
        s.position = position;
        return;
    }
    s.Follow(*mesh, position);
}

bool NavMeshAgentCore::SetDestination(const Vector3& target)
{
    State& s = *m_state;
    NavMesh* mesh = s.Sync();
    if (mesh == nullptr || !s.enabled || !s.onMesh) return false;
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
    if (!s.hasPath || s.meshPointer == nullptr || s.mesh.expired()) return false;
    return s.meshPointer->version() != s.meshVersion;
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
    if (length < State::MIN_HEADING) return {};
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

bool NavMeshAgentCore::isOnOffMeshLink() const
{
    return m_state->onLink;
}

const NavMeshLinkData& NavMeshAgentCore::currentOffMeshLinkData() const
{
    return m_state->link;
}

std::uint32_t NavMeshAgentCore::offMeshLinksBegun() const
{
    return m_state->linksBegun;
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
    m_state->SetAreaMask(value);
}

} // namespace engine
