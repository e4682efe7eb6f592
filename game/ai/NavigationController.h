#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/Transform.h"
#include "game/ai/INavigationController.h"
#include "game/core/Script.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor::AI::Navigation {

// Gives a character a path over the navigation mesh without ever moving it. It keeps a planning
// agent glued to the body, reports each frame the heading along the path, re-plans towards a followed
// target every `m_refreshTime` seconds and reports arrival. The character's controller turns the
// body towards the heading (only while this component is enabled) and moves it with its motor.
//
// The component is enabled while a path is followed: a destination request enables it, arrival and
// Stop disable it. Arrival is by distance: the squared distance from the body to the agent's
// destination below StopDistance². Planning to a point forgets a followed target, so a character sent
// to a point arrives there and stays; planning to a target re-plans to the target's position until
// the character arrives within the stop distance of it.
class NavigationController : public Script, public virtual INavigationController
{
public:
    static constexpr float DEFAULT_REFRESH_TIME = 0.5f;
    static constexpr float DEFAULT_STOP_DISTANCE = 0.3f;
    // How far a refused destination looks for the nearest mesh point.
    static constexpr float DESTINATION_SAMPLE_DISTANCE = 2000.0f;
    // The agent is put back on the body when it drifts farther sideways than this many radii.
    static constexpr float AGENT_DRIFT_RADII = 1.5f;

    NavigationController();
    ~NavigationController() override;

    // Plans to the target's current position (through the point form) and remembers the target.
    void SetDestination(engine::Transform* target) override;
    // Enables the component. On the mesh, plans to the point, or, when the engine refuses it (off the
    // mesh), to the nearest mesh point within 2000 m. Off the mesh nothing is planned. Forgets a
    // remembered target.
    virtual void SetDestination(const engine::Vector3& point);
    // Disables the component (which disables the agent and clears its path).
    void Stop() override;
    // Forgets the followed target (the path planned so far stays): no re-plan leads to it any more.
    // A pooled character's spawn calls it, so that a new life never walks after a former one's target.
    void ForgetTarget() { m_target = nullptr; }
    // The agent's steering target: the next corner of the path (the agent's position without one).
    engine::Vector3 NextCorner() const override;

    float StopDistance() const { return m_stopDistance; }
    void SetStopDistance(float distance) { m_stopDistance = distance; }
    float RefreshTime() const { return m_refreshTime; }
    engine::Transform* Target() const { return m_target.get(); }
    engine::NavMeshAgent* Agent() const { return m_agent.get(); }

    // The heading of this frame, while enabled.
    engine::Event<engine::Quaternion>& OnChangeRotation() { return m_onChangeRotation; }
    // Arrival.
    engine::Event<>& OnCompletePath() { return m_onCompletePath; }
    // A re-plan towards the target happened.
    engine::Event<>& OnRefreshPath() { return m_onRefreshPath; }
    // The agent took an off-mesh link of its path, and left it (engine::NavMeshAgent's reports, passed on).
    engine::Event<const engine::NavMeshLinkData&>& OnBeginLink() { return m_onBeginLink; }
    engine::Event<>& OnEndLink() { return m_onEndLink; }

    void OnFrame() override;
    void OnLateFrame() override;
    // Both steps read the agent, the late one also the body's pose.
    void PrefetchHookData(engine::HookFlags /*hook*/) const override
    {
        engine::PrefetchReferent(m_agent);
        engine::PrefetchReferent(m_transform);
    }
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

    // Plans on the mesh to `point`, falling back to the nearest mesh point; used by the point form.
    void PlanTo(const engine::Vector3& point);

private:
    void OnAgentBeginLink(const engine::NavMeshLinkData& link) { m_onBeginLink.Invoke(link); }
    void OnAgentEndLink() { m_onEndLink.Invoke(); }
    engine::Quaternion Heading() const;
    bool HasArrived() const;
    void KeepAgentOnBody();

    float m_refreshTime = DEFAULT_REFRESH_TIME;
    float m_stopDistance = DEFAULT_STOP_DISTANCE;
    engine::Event<engine::Quaternion> m_onChangeRotation;
    engine::Event<> m_onCompletePath;
    engine::Event<> m_onRefreshPath;
    engine::Event<const engine::NavMeshLinkData&> m_onBeginLink;
    engine::Event<> m_onEndLink;
    engine::Ref<engine::Transform> m_transform;
    engine::Ref<engine::NavMeshAgent> m_agent;
    engine::Ref<engine::Transform> m_target;
    float m_time = 0.0f;
};

} // namespace Vexmoor::AI::Navigation
