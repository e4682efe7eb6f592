#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "game/ai/NavigationController.h"

namespace Vexmoor::AI::Navigation {

// Navigation that spreads a crowd out: an enemy farther than m_minDistance from its destination
// walks to a random mesh vertex between m_minDistance and m_maxDistance from it instead. Since a
// followed target is re-planned every half second, a distant enemy picks a new point around its
// target each time, until it comes within m_minDistance of it.
class EnemyNavigationController final : public NavigationController
{
public:
    static constexpr float DEFAULT_MIN_DISTANCE = 5.0f;
    static constexpr float DEFAULT_MAX_DISTANCE = 10.0f;

    EnemyNavigationController();
    ~EnemyNavigationController() override;

    void SetDistances(float minDistance, float maxDistance);
    float MinDistance() const { return m_minDistance; }
    float MaxDistance() const { return m_maxDistance; }

    // Within m_minDistance (3D) of the point: plans to the point itself. Otherwise plans to one of the
    // navigation mesh's vertices strictly between the two distances from the point, chosen uniformly
    // with the engine's global random source; when no vertex lies there, to the point itself.
    void SetDestination(const engine::Vector3& point) override;
    using NavigationController::SetDestination;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;

private:
    float m_minDistance = DEFAULT_MIN_DISTANCE;
    float m_maxDistance = DEFAULT_MAX_DISTANCE;
    std::vector<engine::Vector3> m_points;
};

} // namespace Vexmoor::AI::Navigation
