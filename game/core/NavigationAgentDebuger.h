#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshTypes.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "game/core/FColorUtility.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// Draws the state of its object's navigation agent in the editor's scene view; a build without an
// editor draws nothing and only carries the drawing settings and the mirrors of the agent's state
// (which only the editor copies from the agent: here they keep their defaults). Its object has a
// navigation agent (one is added with it when missing).
class NavigationAgentDebuger final : public engine::Behaviour
{
public:
    using RequiredComponents = engine::Requires<engine::NavMeshAgent>;
    static constexpr bool DISALLOW_MULTIPLE = true;

    NavigationAgentDebuger();
    ~NavigationAgentDebuger() override;

    // Drawing settings.
    float destinationRadius() const { return m_destinationRadius; }
    const engine::Color& destinationColor() const { return m_destinationColor; }
    float nextPositionRadius() const { return m_nextPositionRadius; }
    const engine::Color& nextPositionColor() const { return m_nextPositionColor; }
    float pathWidth() const { return m_pathWidth; }
    const engine::Color& pathColor() const { return m_pathColor; }

    // Mirrors of the agent's state, for the inspector.
    bool hasPath() const { return m_hasPath; }
    bool pathPending() const { return m_pathPending; }
    bool isPathStale() const { return m_isPathStale; }
    engine::NavMeshPathStatus pathStatus() const { return m_pathStatus; }
    const std::vector<engine::Vector3>& pathCorners() const { return m_pathCorners; }
    bool isOnNavMesh() const { return m_isOnNavMesh; }
    bool isOnOffMeshLink() const { return m_isOnOffMeshLink; }
    bool isStopped() const { return m_isStopped; }
    float remainingDistance() const { return m_remainingDistance; }
    bool updatePosition() const { return m_updatePosition; }
    bool updateRotation() const { return m_updateRotation; }
    bool updateUpAxis() const { return m_updateUpAxis; }
    const engine::Vector3& destination() const { return m_destination; }
    const engine::Vector3& desiredVelocity() const { return m_desiredVelocity; }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    float m_destinationRadius = 0.3f;
    engine::Color m_destinationColor = FColorUtility::DARK_MAGENTA;
    float m_nextPositionRadius = 0.3f;
    engine::Color m_nextPositionColor = FColorUtility::ORANGE;
    float m_pathWidth = 2.0f;
    engine::Color m_pathColor = FColorUtility::FIREBRICK;

    bool m_hasPath = false;
    bool m_pathPending = false;
    bool m_isPathStale = false;
    engine::NavMeshPathStatus m_pathStatus = engine::NavMeshPathStatus::PathComplete;
    std::vector<engine::Vector3> m_pathCorners;
    bool m_isOnNavMesh = false;
    bool m_isOnOffMeshLink = false;
    bool m_isStopped = false;
    float m_remainingDistance = 0.0f;
    bool m_updatePosition = false;
    bool m_updateRotation = false;
    bool m_updateUpAxis = false;
    engine::Vector3 m_destination = engine::Vector3::zero();
    engine::Vector3 m_desiredVelocity = engine::Vector3::zero();
};

} // namespace Vexmoor
