/*
 * Plans with a mesh agent and reports where to face, leaving the movement to others. A destination
 * request enables the component; OnFrame then reports the heading, tests arrival and runs the
 * refresh timer, and OnLateFrame puts the agent back on the body. m_target decides what a refresh
 * plans: a live target is planned to again, while null leaves the path as it is.
 */
#include "game/ai/NavigationController.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

namespace Vexmoor::AI::Navigation {

NavigationController::NavigationController() = default;
NavigationController::~NavigationController() = default;

void NavigationController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_refreshTime", m_refreshTime);
    engine::Field(visitor, "m_stopDistance", m_stopDistance);
}

void NavigationController::OnCreate()
{
    Script::OnCreate();
    m_transform = transform();
    engine::NavMeshAgent* agent = GetComponent<engine::NavMeshAgent>();
    if (agent == nullptr) agent = gameObject()->AddComponent<engine::NavMeshAgent>();
    m_agent = agent;
    agent->OnBeginLink.Add(this, &NavigationController::OnAgentBeginLink);
    agent->OnEndLink.Add(this, &NavigationController::OnAgentEndLink);
    // The agent takes the body's size, from the character controller before the capsule; with
    // neither it keeps its own. KeepAgentOnBody derives its limits from these values.
    if (const engine::CharacterController* controller = GetComponent<engine::CharacterController>()) {
        agent->SetRadius(controller->radius());
        agent->SetHeight(controller->height());
    } else if (const engine::CapsuleCollider* capsule = GetComponent<engine::CapsuleCollider>()) {
        agent->SetRadius(capsule->radius());
        agent->SetHeight(capsule->height());
    }
    // The agent plans only: the stop flag is kept for the body's controller, and the heading is
    // reported whatever it says.
    agent->SetIsStopped(true);
    SetEnabled(false);
}

void NavigationController::OnActivate()
{
    Script::OnActivate();
    m_time = 0.0f;
    engine::NavMeshAgent& agent = *m_agent;
    agent.SetEnabled(true);
    // The body may have moved while the agent was off, so planning must start from where it stands
    // now.
    agent.Warp(m_transform->position());
}

void NavigationController::OnDeactivate()
{
    if (engine::NavMeshAgent* agent = m_agent.get()) agent->SetEnabled(false);
    Script::OnDeactivate();
}

void NavigationController::SetDestination(engine::Transform* target)
{
    if (!engine::IsAlive(target)) return;
    // The point form clears m_target, so the target is stored only after it; in the other order it
    // would be lost. The call is virtual, so a derived class may pick another point near the
    // target.
    SetDestination(target->position());
    m_target = target;
}

void NavigationController::SetDestination(const engine::Vector3& point)
{
    m_target = nullptr;
    PlanTo(point);
}

void NavigationController::PlanTo(const engine::Vector3& point)
{
    // Enabling comes before the mesh test, because activation switches the agent on and warps it
    // to the body.
    if (!enabled()) SetEnabled(true);
    engine::NavMeshAgent& agent = *m_agent;
    // The component stays enabled without a plan, so a followed target gets another try at the
    // next refresh.
    if (!agent.isOnNavMesh()) return;
    if (agent.SetDestination(point)) return;
    engine::NavMeshHit hit;
    if (engine::NavMeshQuery::SamplePosition(point, hit, DESTINATION_SAMPLE_DISTANCE,
                                             engine::NavMeshArea::AllAreas))
        agent.SetDestination(hit.position);
}

void NavigationController::Stop()
{
    SetEnabled(false);
}

engine::Vector3 NavigationController::NextCorner() const
{
    return m_agent->steeringTarget();
}

engine::Quaternion NavigationController::Heading() const
{
    engine::NavMeshAgent& agent = *m_agent;
    if (agent.hasPath() && !agent.pathPending()) {
        const engine::Vector3 desired = agent.desiredVelocity().normalized();
        const engine::Vector3 horizontal(desired.x, 0.0f, desired.z);
        // A purely vertical velocity such as (0, -2, 0) leaves no horizontal direction to look
        // along, so the body's present rotation is reported instead.
        if (horizontal.x != 0.0f || horizontal.z != 0.0f) return engine::Quaternion::LookRotation(horizontal);
    }
    return m_transform->rotation();
}

bool NavigationController::HasArrived() const
{
    engine::NavMeshAgent& agent = *m_agent;
    if (!agent.hasPath() || agent.pathStatus() == engine::NavMeshPathStatus::PathInvalid) return false;
    const float stop = m_stopDistance;
    // Squares save a root, and height counts too: with a stop distance of 0.3 the limit is 0.09,
    // so a body 0.25 away (0.0625) has arrived.
    return (m_transform->position() - agent.destination()).sqrMagnitude() < stop * stop;
}

void NavigationController::OnFrame()
{
    m_time += engine::Time::deltaTime();
    m_onChangeRotation.Invoke(Heading());
    if (HasArrived()) {
        // Disabled before the event, so that a listener can set a new destination without having
        // it switched off again.
        SetEnabled(false);
        m_onCompletePath.Invoke();
    }
    // The timer restarts from zero and drops the overshoot: with a period of 0.5 and frames of 0.2
    // s, it fires every 0.6 s. The event is raised with or without a target.
    if (m_time > m_refreshTime) {
        SetDestination(m_target.get());
        m_onRefreshPath.Invoke();
        m_time = 0.0f;
    }
}

void NavigationController::OnLateFrame()
{
    KeepAgentOnBody();
}

void NavigationController::KeepAgentOnBody()
{
    engine::NavMeshAgent& agent = *m_agent;
    const engine::Vector3 body = m_transform->position();
    const engine::Vector3 at = agent.nextPosition();
    const float dx = at.x - body.x;
    const float dz = at.z - body.z;
    const float drift = AGENT_DRIFT_RADII * agent.radius();
    // With a radius of 0.4 the drift limit is 0.6: an offset of 0.5 and 0.4 gives 0.41 against
    // 0.36, so the agent counts as lost.
    const bool lost = std::fabs(at.y - body.y) > agent.height() || !agent.isOnNavMesh() ||
                      (!agent.pathPending() && agent.desiredVelocity().sqrMagnitude() == 0.0f) ||
                      dx * dx + dz * dz > drift * drift;
    if (lost) {
        agent.SetEnabled(false);
        // Set between switching off and on, so that the agent comes back at the body.
        agent.SetNextPosition(body);
        agent.SetEnabled(true);
    }
    agent.SetNextPosition(body);
}

} // namespace Vexmoor::AI::Navigation
