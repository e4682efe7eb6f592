/*
 * Swaps a distant destination for a random mesh vertex in a ring around it and leaves the planning
 * to the base class. Each branch of SetDestination ends in the base point form, which forgets the
 * followed target; the base target form stores it again afterwards. Candidates are gathered in
 * m_points, which is kept between requests to reuse its memory.
 */
#include "game/ai/EnemyNavigationController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavigationSystem.h"

namespace Vexmoor::AI::Navigation {

namespace {
// Initial room for the candidate vertices of one request.
constexpr std::size_t POINT_CAPACITY = 256;
} // namespace

EnemyNavigationController::EnemyNavigationController() = default;
EnemyNavigationController::~EnemyNavigationController() = default;

void EnemyNavigationController::VisitFields(engine::FieldVisitor& visitor)
{
    NavigationController::VisitFields(visitor);
    engine::Field(visitor, "m_minDistance", m_minDistance);
    engine::Field(visitor, "m_maxDistance", m_maxDistance);
}

void EnemyNavigationController::OnCreate()
{
    // Clearing the vector keeps this room, so a request allocates only when its candidates outgrow
    // it.
    m_points.reserve(POINT_CAPACITY);
    NavigationController::OnCreate();
}

void EnemyNavigationController::SetDistances(float minDistance, float maxDistance)
{
    // Not checked: when maxDistance is not above minDistance, no vertex qualifies and plans go to
    // the point itself.
    m_minDistance = minDistance;
    m_maxDistance = maxDistance;
}

void EnemyNavigationController::SetDestination(const engine::Vector3& point)
{
    if (engine::Vector3::Distance(transform()->position(), point) <= m_minDistance) {
        NavigationController::SetDestination(point);
        return;
    }
    m_points.clear();
    const engine::NavMeshTriangulation& mesh = engine::NavMeshQuery::CalculateTriangulation();
    for (const engine::Vector3& vertex : mesh.vertices) {
        const float distance = engine::Vector3::Distance(vertex, point);
        // Measured from the destination, not from the enemy. With 5 and 10, a vertex exactly 5
        // away is left out and one 7 away is kept.
        if (distance > m_minDistance && distance < m_maxDistance) m_points.push_back(vertex);
    }
    // No vertex in the ring (a small mesh, or a point near its edge): the point itself.
    if (m_points.empty()) {
        NavigationController::SetDestination(point);
        return;
    }
    const int index = engine::Random::Range(0, static_cast<int>(m_points.size()));
    NavigationController::SetDestination(m_points[static_cast<std::size_t>(index)]);
}

} // namespace Vexmoor::AI::Navigation
