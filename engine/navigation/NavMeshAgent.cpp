/*
 * Puts a navigation core behind a scene behaviour, so that an agent follows both its own steering
 * and outside moves of its GameObject. Settings live here as fields and are copied into the core,
 * which holds the path and position state. Activation copies the settings, attaches the core to a
 * mesh and registers with the NavigationSystem; deactivation undoes the registration. Queries that
 * depend on position first pull in a moved transform, using a remembered change version to tell
 * whether it moved.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <exception>

namespace engine {

// The core stays disabled until OnActivate attaches it, but already holds the default settings.
NavMeshAgent::NavMeshAgent()
{
    m_core.SetEnabled(false);
    ApplySettings();
}

NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::ApplySettings()
{
    m_core.SetRadius(m_radius);
    m_core.SetHeight(m_height);
    m_core.SetSpeed(m_speed);
    m_core.SetStoppingDistance(m_stoppingDistance);
    m_core.SetAreaMask(m_areaMask);
}

// Compares versions, not positions: with version 7 stored, a body still at 7 leaves the core
// alone, while one at 8 hands its position over once and stores 8. A disabled core stores nothing.
void NavMeshAgent::FollowBody()
{
    if (!m_core.enabled()) return;
    const Transform* body = transform();
    if (body->changeVersion() == m_bodyVersion) return;
    m_bodyVersion = body->changeVersion();
    m_core.SetNextPosition(body->position());
}

// Asks the system for a mesh by scene and position. Without a current Runtime it returns early and
// leaves the core as it was.
void NavMeshAgent::Attach(const Vector3& position)
{
    Runtime* runtime = Runtime::TryCurrent();
    if (runtime == nullptr) return;
    NavigationSystem& system = runtime->Get<NavigationSystem>();
    // Position and mesh both change before the core is enabled again, so it is never enabled with
    // the new position and the old mesh.
    m_core.SetEnabled(false);
    m_core.SetNextPosition(position); // recorded while disabled
    m_core.SetNavMesh(system.MeshForAgent(gameObject()->scene(), position));
    m_core.SetEnabled(true);
}

// Turns the core's running count of begun links into begin and end events. If the count goes from
// 3 to 4 while link 3 is still reported open, OnEndLink is raised before OnBeginLink; if link 4 is
// already over, its OnEndLink follows in the same call.
void NavMeshAgent::ReportLinks()
{
    // A standard exception from a handler is logged here, so the remaining events are still
    // raised.
    auto raise = [this](auto& event, auto... data) {
        try {
            event.Invoke(data...);
        } catch (const std::exception& exception) {
            Debug::LogException(exception, "NavMeshAgent on '" + gameObject()->name() + "'");
        }
    };
    // Handlers may change the agent: its state is read again after each.
    if (const std::uint32_t begun = m_core.offMeshLinksBegun(); begun != m_linksReported) {
        if (m_linkReportedOpen) {
            m_linkReportedOpen = false;
            raise(OnEndLink);
        }
        m_linksReported = begun;
        // Set before the event: a handler that deactivates the agent clears the flag, and that
        // must not be overwritten afterwards.
        m_linkReportedOpen = true;
        const NavMeshLinkData link = m_core.currentOffMeshLinkData();
        raise(OnBeginLink, link);
    }
    if (m_linkReportedOpen && !m_core.isOnOffMeshLink()) {
        m_linkReportedOpen = false;
        raise(OnEndLink);
    }
}

void NavMeshAgent::OnActivate()
{
    Behaviour::OnActivate();
    // Links begun before this activation count as reported and raise no events.
    m_linksReported = m_core.offMeshLinksBegun();
    m_linkReportedOpen = false;
    ApplySettings();
    m_bodyVersion = transform()->changeVersion();
    Attach(transform()->position());
    if (Runtime* runtime = Runtime::TryCurrent()) {
        runtime->Get<NavigationSystem>().AddAgent(*this);
        m_registered = true;
    }
}

void NavMeshAgent::OnDeactivate()
{
    m_core.SetEnabled(false);
    // An open link is dropped without OnEndLink.
    m_linkReportedOpen = false;
    if (m_registered) {
        // Either lookup may give null, for which there is nothing to unregister from; the flag is
        // cleared regardless.
        if (Runtime* runtime = Runtime::TryCurrent())
            if (NavigationSystem* system = runtime->TryGet<NavigationSystem>()) system->RemoveAgent(*this);
        m_registered = false;
    }
    Behaviour::OnDeactivate();
}

bool NavMeshAgent::isOnNavMesh()
{
    FollowBody();
    return m_core.isOnNavMesh();
}

bool NavMeshAgent::Warp(const Vector3& position)
{
    if (!m_core.enabled()) return false;
    // Marks the body's current version as seen, so a move made before the warp cannot pull the
    // core back at the next FollowBody.
    m_bodyVersion = transform()->changeVersion();
    if (m_core.Warp(position)) return true;
    // Off the mesh it had: another loaded scene's mesh may hold the point.
    Attach(position);
    return m_core.isOnNavMesh();
}

Vector3 NavMeshAgent::nextPosition()
{
    FollowBody();
    return m_core.nextPosition();
}

void NavMeshAgent::SetNextPosition(const Vector3& position)
{
    // As in Warp, the given position stands until the transform changes again.
    m_bodyVersion = transform()->changeVersion();
    m_core.SetNextPosition(position);
}

bool NavMeshAgent::SetDestination(const Vector3& target)
{
    FollowBody();
    return m_core.SetDestination(target);
}

Vector3 NavMeshAgent::destination() const
{
    return m_core.destination();
}

void NavMeshAgent::ResetPath()
{
    m_core.ResetPath();
}

bool NavMeshAgent::hasPath()
{
    FollowBody();
    return m_core.hasPath();
}

bool NavMeshAgent::pathPending()
{
    FollowBody();
    return m_core.pathPending();
}

NavMeshPathStatus NavMeshAgent::pathStatus()
{
    FollowBody();
    return m_core.pathStatus();
}

std::span<const Vector3> NavMeshAgent::corners()
{
    FollowBody();
    return m_core.corners();
}

bool NavMeshAgent::isStopped() const
{
    return m_core.isStopped();
}

void NavMeshAgent::SetIsStopped(bool value)
{
    m_core.SetIsStopped(value);
}

Vector3 NavMeshAgent::desiredVelocity()
{
    FollowBody();
    return m_core.desiredVelocity();
}

Vector3 NavMeshAgent::steeringTarget()
{
    FollowBody();
    return m_core.steeringTarget();
}

float NavMeshAgent::remainingDistance()
{
    FollowBody();
    return m_core.remainingDistance();
}

bool NavMeshAgent::isOnOffMeshLink()
{
    FollowBody();
    return m_core.isOnOffMeshLink();
}

NavMeshLinkData NavMeshAgent::currentOffMeshLinkData()
{
    FollowBody();
    return m_core.currentOffMeshLinkData();
}

void NavMeshAgent::SetRadius(float value)
{
    m_radius = value;
    m_core.SetRadius(value);
}

void NavMeshAgent::SetHeight(float value)
{
    m_height = value;
    m_core.SetHeight(value);
}

void NavMeshAgent::SetSpeed(float value)
{
    m_speed = value;
    m_core.SetSpeed(value);
}

void NavMeshAgent::SetStoppingDistance(float value)
{
    m_stoppingDistance = value;
    m_core.SetStoppingDistance(value);
}

void NavMeshAgent::SetAreaMask(int value)
{
    m_areaMask = value;
    m_core.SetAreaMask(value);
}

void NavMeshAgent::VisitFields(FieldVisitor& visitor)
{
    Behaviour::VisitFields(visitor);
    Field(visitor, "radius", m_radius);
    Field(visitor, "height", m_height);
    Field(visitor, "speed", m_speed);
    Field(visitor, "stoppingDistance", m_stoppingDistance);
    Field(visitor, "areaMask", m_areaMask);
    // Values a visitor wrote into the fields reach the core only through this call.
    ApplySettings();
}

} // namespace engine
