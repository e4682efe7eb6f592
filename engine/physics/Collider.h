#pragma once

#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

namespace detail {
struct ColliderRecord;
class PhysicsWorldImpl;
class BodyRegistry;
} // namespace detail

// A shape in the physics world. The collider's layer is its object's layer. A collider that is
// disabled, or whose object is inactive, is not in the physics world: queries and contacts stop seeing
// it at once (a trigger it was inside reports the exit on the next step; when it is destroyed, at once). A
// collider joins the nearest active rigidbody on its object or its ancestors (its attached rigidbody);
// without one it is static. Shapes follow the transform's world scale.
class Collider : public Component
{
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger);

    const PhysicMaterial& material() const { return m_material; }
    void SetMaterial(const PhysicMaterial& material);

    // The rigidbody this collider moves with, or null (static, or not in the physics world).
    Rigidbody* attachedRigidbody() const;

    // World-space box around the shape; empty (zero) while the collider is not in the physics world.
    Bounds bounds() const;

    // The point of the shape nearest to `position`; `position` itself when it is inside.
    virtual Vector3 ClosestPoint(const Vector3& position) const = 0;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

    // Subclasses call this when a shape setting changed.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class CharacterController;
    friend class detail::PhysicsWorldImpl;
    friend class detail::BodyRegistry;

    detail::ColliderRecord* m_record = nullptr;
    bool m_isTrigger = false;
    PhysicMaterial m_material;
};

// A box: `center` and `size` in the object's local space.
class BoxCollider : public Collider
{
public:
    const Vector3& center() const { return m_center; }
    void SetCenter(const Vector3& center);
    const Vector3& size() const { return m_size; }
    void SetSize(const Vector3& size);

    Vector3 ClosestPoint(const Vector3& position) const override;
    void VisitFields(FieldVisitor& visitor) override;

private:
    Vector3 m_center;
    Vector3 m_size = Vector3::one();
};

// A sphere: `center` in local space; the radius grows with the largest axis of the world scale.
class SphereCollider : public Collider
{
public:
    const Vector3& center() const { return m_center; }
    void SetCenter(const Vector3& center);
    float radius() const { return m_radius; }
    void SetRadius(float radius);

    Vector3 ClosestPoint(const Vector3& position) const override;
    void VisitFields(FieldVisitor& visitor) override;

private:
    Vector3 m_center;
    float m_radius = 0.5f;
};

// A capsule along local axis `direction` (0 X, 1 Y, 2 Z). `height` is the whole length, caps
// included; a height below twice the radius makes a sphere.
class CapsuleCollider : public Collider
{
public:
    const Vector3& center() const { return m_center; }
    void SetCenter(const Vector3& center);
    float radius() const { return m_radius; }
    void SetRadius(float radius);
    float height() const { return m_height; }
    void SetHeight(float height);
    int direction() const { return m_direction; }
    // Throws ArgumentOutOfRangeException for a direction other than 0, 1 or 2.
    void SetDirection(int direction);

    Vector3 ClosestPoint(const Vector3& position) const override;
    void VisitFields(FieldVisitor& visitor) override;

    // The two end-cap centres and the radius in world space (with the transform's scale).
    void WorldSegment(Vector3& point0, Vector3& point1, float& radius) const;

private:
    Vector3 m_center;
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

// A static triangle mesh in the object's local space. A mesh on an object with a rigidbody moves with
// it but takes no part in the rigidbody's dynamics.
class MeshCollider : public Collider
{
public:
    const std::vector<Vector3>& vertices() const { return m_vertices; }
    const std::vector<int>& triangles() const { return m_triangles; }
    // Three vertex indices per triangle. Throws ArgumentException when the index count is not a
    // multiple of three or an index is out of range.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);

    Vector3 ClosestPoint(const Vector3& position) const override;
    void VisitFields(FieldVisitor& visitor) override;

private:
    std::vector<Vector3> m_vertices;
    std::vector<int> m_triangles;
};

} // namespace engine
