#pragma once

#include "engine/core/Event.h"
#include "engine/navigation/NavMeshAgentCore.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <span>

namespace engine {

// A planning-only navigation agent on its object: its body is the object's transform, which it follows
// (along the mesh surface) and never moves. Enabling it attaches it to the mesh at the body's position
// (the mesh of its scene, or of another loaded scene the body stands on); disabling it clears its path.
// When a scene's mesh appears or goes, agents that are off a mesh attach again.
//
// Paths are computed at once (SetDestination). The body's position is read when the transform moved since
// the agent last looked, at the start of every frame and by every call below that reports the path or the
// heading: following the body changes the agent, so those calls are not const.
class NavMeshAgent final : public Behaviour
{
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    bool isOnNavMesh();
    // Moves the agent (not the body) to `position` on the mesh there; clears the path. False when it is
    // disabled or the point is off every mesh.
    bool Warp(const Vector3& position);
    Vector3 nextPosition();
    // Places the agent at `position` (following the mesh surface while attached) until the body moves.
    void SetNextPosition(const Vector3& position);

    // Refused (false, the current path kept) when disabled, off the mesh, or the target is off the mesh.
    bool SetDestination(const Vector3& target);
    Vector3 destination() const;
    void ResetPath();

    bool hasPath();
    bool pathPending();
    NavMeshPathStatus pathStatus();
    // The path's corners from the agent's position to the end; empty without a path.
    std::span<const Vector3> corners();

    // Kept for the body's controller; the heading below is reported whatever it says.
    bool isStopped() const;
    void SetIsStopped(bool value);

    // Towards the steering target at `speed`; zero without a path or within the stopping distance of the end.
    Vector3 desiredVelocity();
    // The next corner; the agent's position without a path.
    Vector3 steeringTarget();
    float remainingDistance();

    // Off-mesh links (NavMeshAgentCore tells how an agent takes and leaves one).
    bool isOnOffMeshLink();
    NavMeshLinkData currentOffMeshLinkData();
    // Raised at the start of a frame, after the agents followed their bodies, for what happened since the
    // last frame start: OnBeginLink when the agent took a link (with the link), OnEndLink when it left it.
    // Every OnBeginLink is followed by one OnEndLink, unless the agent is deactivated first; of links taken
    // and left between two frame starts only the last is reported. A handler's exception is logged with the
    // object's name.
    Event<const NavMeshLinkData&> OnBeginLink;
    Event<> OnEndLink;

    float radius() const { return m_radius; }
    void SetRadius(float value);
    float height() const { return m_height; }
    void SetHeight(float value);
    float speed() const { return m_speed; }
    void SetSpeed(float value);
    float stoppingDistance() const { return m_stoppingDistance; }
    void SetStoppingDistance(float value);
    int areaMask() const { return m_areaMask; }
    void SetAreaMask(int value);

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class NavigationSystem;

    // Hands the body's position to the core when the transform moved since the last look.
    void FollowBody();
    // Attaches to the mesh under `position` (enabled agents only).
    void Attach(const Vector3& position);
    void ApplySettings();
    // Raises the link events due since the last call.
    void ReportLinks();

    std::uint32_t m_linksReported = 0;
    bool m_linkReportedOpen = false;

    NavMeshAgentCore m_core;
    std::uint32_t m_bodyVersion = 0;
    bool m_registered = false;

    float m_radius = 0.5f;
    float m_height = 2.0f;
    float m_speed = 3.5f;
    float m_stoppingDistance = 0.0f;
    int m_areaMask = NavMeshArea::AllAreas;
};

} // namespace engine
