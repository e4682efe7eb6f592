/*
 * Keeps one scene object's obstacle carved into its scene's navigation mesh. Setters and field
 * visits change local values and raise m_dirty; the mesh hears of them in Sync, which adds,
 * updates or withdraws the obstacle. OnActivate puts the component on the NavigationSystem's list,
 * and that system calls Sync at the end of the frame. m_mesh and m_id belong together: the id
 * means something only in the mesh that issued it, so Withdraw clears both.
 */
#include "engine/navigation/NavMeshObstacle.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

NavMeshObstacle::NavMeshObstacle() = default;

NavMeshObstacle::~NavMeshObstacle() = default;

void NavMeshObstacle::SetShape(NavMeshObstacleShape value)
{
    m_shape = value;
    m_dirty = true;
}

void NavMeshObstacle::SetCenter(const Vector3& value)
{
    m_center = value;
    m_dirty = true;
}

void NavMeshObstacle::SetRadius(float value)
{
    m_radius = value;
    m_dirty = true;
}

void NavMeshObstacle::SetHeight(float value)
{
    m_height = value;
    m_dirty = true;
}

void NavMeshObstacle::SetSize(const Vector3& value)
{
    m_size = value;
    m_dirty = true;
}

// Switching carving off needs no special case here: the next Sync sees it and withdraws the
// obstacle.
void NavMeshObstacle::SetCarving(bool value)
{
    m_carving = value;
    m_dirty = true;
}

NavMeshObstacleDesc NavMeshObstacle::worldObstacle() const
{
    const Transform& body = *transform();
    const Vector3 scale = body.lossyScale();
    NavMeshObstacleDesc desc;
    desc.shape = m_shape;
    desc.center = body.TransformPoint(m_center);
    // A capsule stays round, so the larger sideways scale wins: radius 0.5 under scale (2, 1, 3)
    // becomes 1.5.
    desc.radius = std::fabs(m_radius) * std::max(std::fabs(scale.x), std::fabs(scale.z));
    desc.height = std::fabs(m_height * scale.y);
    desc.size =
        Vector3(std::fabs(m_size.x * scale.x), std::fabs(m_size.y * scale.y), std::fabs(m_size.z * scale.z));
    // Yaw of the object's x axis about the vertical: +90 when it points along -z.
    const Vector3 right = body.TransformDirection(Vector3::right());
    // An x axis along (0, 0, -1) gives atan2(1, 0), or 90 degrees; a vertical x axis has no yaw
    // and takes 0.
    desc.yaw = (right.x == 0.0f && right.z == 0.0f) ? 0.0f : std::atan2(-right.z, right.x) * Mathf::Rad2Deg;
    desc.carving = m_carving;
    return desc;
}

void NavMeshObstacle::Withdraw()
{
    // The weak pointer may have expired with its mesh; then there is nothing to remove, and
    // calling this twice is harmless.
    if (std::shared_ptr<NavMesh> mesh = m_mesh.lock())
        if (mesh->HasObstacle(m_id)) mesh->RemoveObstacle(m_id);
    m_mesh.reset();
    m_id = 0;
}

void NavMeshObstacle::Sync(const std::shared_ptr<NavMesh>& sceneMesh)
{
    std::shared_ptr<NavMesh> current = m_mesh.lock();
    const bool carves = m_carving && sceneMesh != nullptr;
    if (!carves || current != sceneMesh) {
        Withdraw();
        current.reset();
    }
    if (!carves) return;
    // The change version stands in for comparing positions, so an obstacle that neither moved nor
    // was edited costs no carving.
    const std::uint32_t version = transform()->changeVersion();
    if (current != nullptr && !m_dirty && version == m_transformVersion) return;
    try {
        if (current == nullptr) {
            m_id = sceneMesh->AddObstacle(worldObstacle());
            m_mesh = sceneMesh;
        } else {
            sceneMesh->SetObstacle(m_id, worldObstacle());
        }
    } catch (const NavMeshException& error) {
        Debug::LogError("NavMeshObstacle on '" + gameObject()->name() + "': " + error.what());
    }
    m_dirty = false;
    m_transformVersion = version;
}

void NavMeshObstacle::OnActivate()
{
    Behaviour::OnActivate();
    m_dirty = true;
    if (Runtime* runtime = Runtime::TryCurrent()) {
        runtime->Get<NavigationSystem>().AddObstacle(*this);
        m_registered = true;
    }
}

void NavMeshObstacle::OnDeactivate()
{
    Withdraw();
    if (m_registered) {
        if (Runtime* runtime = Runtime::TryCurrent())
            if (NavigationSystem* system = runtime->TryGet<NavigationSystem>()) system->RemoveObstacle(*this);
        m_registered = false;
    }
    Behaviour::OnDeactivate();
}

void NavMeshObstacle::VisitFields(FieldVisitor& visitor)
{
    Behaviour::VisitFields(visitor);
    Field(visitor, "shape", m_shape);
    Field(visitor, "center", m_center);
    Field(visitor, "radius", m_radius);
    Field(visitor, "height", m_height);
    Field(visitor, "size", m_size);
    Field(visitor, "carving", m_carving);
    // The visitor can write the fields past the setters, so the next Sync must send them again.
    m_dirty = true;
}

} // namespace engine
