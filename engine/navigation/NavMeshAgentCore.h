#pragma once

#include "engine/navigation/NavMeshTypes.h"

#include <cstdint>
#include <memory>
#include <span>

namespace engine {

class NavMesh;

// The planning half of a navigation agent: it follows a path over a mesh for a body that something else
// moves, and never moves anything itself. Each frame the body's position is handed in (SetNextPosition);
// the agent answers where to head (steeringTarget, desiredVelocity).
//
// Paths are computed at once, inside SetDestination. When the mesh changes (NavMesh::Update), the path is
// pending until the agent's next call that changes it (SetNextPosition, Warp, SetDestination, ...), which
// re-plans towards the same destination.
class NavMeshAgentCore
{
public:
    NavMeshAgentCore();
    ~NavMeshAgentCore();
    NavMeshAgentCore(NavMeshAgentCore&&) noexcept;
    NavMeshAgentCore& operator=(NavMeshAgentCore&&) noexcept;

    // The mesh to follow, not owned: once it is gone the agent is off the mesh. Clears the path and
    // attaches at the current position.
    void SetNavMesh(const std::shared_ptr<NavMesh>& mesh);

    // Disabling clears the path and leaves the mesh; enabling attaches at the current position.
    bool enabled() const;
    void SetEnabled(bool value);

    // Attached to the mesh: the position was found within the mesh's query extents.
    bool isOnNavMesh() const;
    // Moves the agent to `position` and attaches it at the nearest mesh point; clears the path. False when
    // the agent is disabled or the point is off the mesh (the agent is then off the mesh at that point).
    bool Warp(const Vector3& position);
    // The agent's position: on the mesh while attached.
    Vector3 nextPosition() const;
    // The body's new position. While attached the agent follows it along the mesh surface (it stays on the
    // mesh); otherwise it only records it, for the next Warp or enabling.
    void SetNextPosition(const Vector3& position);

    // Plans a path to the mesh point nearest `target`. Refused (false, the current path kept) when the
    // agent is disabled or off the mesh, or `target` is off the mesh. A partial path is accepted.
    bool SetDestination(const Vector3& target);
    // The mesh point planned to (the last accepted destination).
    Vector3 destination() const;
    void ResetPath();

    bool hasPath() const;
    bool pathPending() const;
    NavMeshPathStatus pathStatus() const;

    // Kept for the body's controller. It does not silence desiredVelocity or steeringTarget: they are
    // reported while a path is followed whatever this flag.
    bool isStopped() const;
    void SetIsStopped(bool value);

    // Towards the steering target at `speed`; zero without a path or within the stopping distance of the end.
    Vector3 desiredVelocity() const;
    // The next corner of the path; the path's end once past the last corner; the position without a path.
    Vector3 steeringTarget() const;
    // Along the path from the position to its end; 0 without a path.
    float remainingDistance() const;
    // The path from the position (first) to its end (last); empty without a path.
    std::span<const Vector3> corners() const;

    // Off-mesh links on the path. Following its body, the agent takes the link ahead once it comes within
    // 2.25 radii (sideways) of the link's start: the path moves over the link, and while the agent is on it
    // its position is the body's wherever that goes (a jump, a fall), its next corner the link's end, and
    // a new destination is planned from where the link lands. It leaves the link when the body stands
    // within its radius (sideways) and height of the link's end, and follows the mesh from there; leaving
    // the path (ResetPath, Warp, disabling, another mesh) leaves the link too.
    bool isOnOffMeshLink() const;
    // The link being crossed, else the last one crossed (linkIndex -1 before any).
    const NavMeshLinkData& currentOffMeshLinkData() const;
    // How many links the agent has taken since it was made.
    std::uint32_t offMeshLinksBegun() const;

    float radius() const;
    void SetRadius(float value);
    float height() const;
    void SetHeight(float value);
    float speed() const;
    void SetSpeed(float value);
    float stoppingDistance() const;
    void SetStoppingDistance(float value);
    int areaMask() const;
    void SetAreaMask(int value);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace engine
