#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/navigation/NavMeshTypes.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <memory>

namespace engine {

class NavMesh;

template <> struct EnumNames<NavMeshObstacleShape>
{
    static constexpr EnumEntry entries[] = {{"Capsule", 0}, {"Box", 1}};
};

// An obstacle on its object: a capsule (upright, `radius` and `height`) or a box (`size`), around
// `center`, all in the object's local space (scaled by the transform; a box turns with its yaw). While
// enabled and carving, it cuts itself, widened by the agent radius, out of the mesh of its object's scene,
// following its transform. Changes are carved at the end of the frame.
class NavMeshObstacle final : public Behaviour
{
public:
    NavMeshObstacle();
    ~NavMeshObstacle() override;

    NavMeshObstacleShape shape() const { return m_shape; }
    void SetShape(NavMeshObstacleShape value);
    const Vector3& center() const { return m_center; }
    void SetCenter(const Vector3& value);
    float radius() const { return m_radius; }
    void SetRadius(float value);
    float height() const { return m_height; }
    void SetHeight(float value);
    const Vector3& size() const { return m_size; }
    void SetSize(const Vector3& value);
    bool carving() const { return m_carving; }
    void SetCarving(bool value);

    // The obstacle in world space, as it is carved.
    NavMeshObstacleDesc worldObstacle() const;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class NavigationSystem;

    // Brings the carving up to date with the component, its transform and its scene's mesh.
    void Sync(const std::shared_ptr<NavMesh>& sceneMesh);
    void Withdraw();

    NavMeshObstacleShape m_shape = NavMeshObstacleShape::Box;
    Vector3 m_center;
    float m_radius = 0.5f;
    float m_height = 2.0f;
    Vector3 m_size{1, 1, 1};
    bool m_carving = false;

    std::weak_ptr<NavMesh> m_mesh; // the mesh carved
    NavMeshObstacleId m_id = 0;
    std::uint32_t m_transformVersion = 0;
    bool m_dirty = true;
    bool m_registered = false;
};

} // namespace engine
