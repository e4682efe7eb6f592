/*
 * Keeps collider settings in step with the physics world and answers nearest-point queries. A
 * collider's record pointer is null while it is outside the world: activation asks the world to
 * add it, and deactivation or destruction removes it by way of the record. Setters store their
 * value and then call ShapeChanged, which rebuilds only if a record exists. The ClosestPoint
 * methods work from the transform and the stored fields, so they need no record, whereas bounds
 * and attachedRigidbody do. Loading writes fields without going through the setters, so the mesh
 * and capsule checks run again in VisitFields.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/FieldVisitor.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ColliderShapes.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/physics/detail/ShapeGeometry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// The point of triangle abc nearest to p (Ericson, Real-Time Collision Detection, 5.1.5).
Vector3 ClosestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c)
{
    // The dot products place p relative to each corner along ab and ac. They are tested corner by
    // corner and edge by edge, and only a point that passes every test projects inside the face.
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    Vector3 bp = p - b;
    float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    // vc is the unnormalised weight of corner c; zero or less means p projects onto or beyond edge
    // ab. With a=(0,0,0), b=(4,0,0), c=(0,4,0) and p=(1,-2,0), d1=4, d2=-8, d3=-12 and d4=-8, so
    // vc=-128 and the result is a + ab * 4/16 = (1,0,0).
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    Vector3 cp = p - c;
    float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Dividing by the sum turns the three weights into fractions that add up to one; a's share is
    // implied by starting from a.
    float denominator = 1.0f / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

// Guards the unchecked vertex lookups in MeshCollider::ClosestPoint. Empty lists pass. With 4
// vertices the valid indices are 0 to 3, and a list of 7 indices is rejected before any index is
// looked at.
void ValidateMesh(const std::vector<Vector3>& vertices, const std::vector<int>& triangles)
{
    if (triangles.size() % 3 != 0)
        throw ArgumentException("MeshCollider triangles: " + std::to_string(triangles.size()) +
                                " indices is not a multiple of three");
    for (std::size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<std::size_t>(triangles[i]) >= vertices.size())
            throw ArgumentException("MeshCollider triangles[" + std::to_string(i) + "]: index " +
                                    std::to_string(triangles[i]) + " is out of range (" +
                                    std::to_string(vertices.size()) + " vertices)");
}

} // namespace

// ---- Collider ----------------------------------------------------------------------------------

Collider::Collider()
{
    // Assigned in the body because the member is inherited, and a constructor's initializer list
    // cannot name a base class's member.
    m_enabled = true;
}

Collider::~Collider() = default;

void Collider::SetIsTrigger(bool trigger)
{
    // Setting the same value again skips the rebuild. SetMaterial has no such test and rebuilds on
    // every call while the collider is in the world.
    if (m_isTrigger == trigger) return;
    m_isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetMaterial(const PhysicMaterial& material)
{
    m_material = material;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const
{
    // A record without a body is a static collider, so both pointers are tested before the
    // rigidbody is read.
    return m_record != nullptr && m_record->body != nullptr ? m_record->body->rigidbody : nullptr;
}

Bounds Collider::bounds() const
{
    if (m_record == nullptr) return Bounds();
    // A mesh gets its box from its own vertices in world space instead of from the record's shape.
    // Vertices that no triangle uses still widen it.
    if (const auto* mesh = dynamic_cast<const MeshCollider*>(this)) {
        // This must come before front(), which is undefined on an empty vector. A mesh without
        // triangles gets a zero-size box at the object's position.
        if (mesh->vertices().empty() || mesh->triangles().empty())
            return Bounds(transform()->position(), Vector3::zero());
        // Starting from the first vertex keeps the world origin out of the box unless the mesh
        // reaches it.
        Bounds box(transform()->TransformPoint(mesh->vertices().front()), Vector3::zero());
        for (const Vector3& vertex : mesh->vertices())
            box.Encapsulate(transform()->TransformPoint(vertex));
        return box;
    }
    btVector3 min, max;
    detail::ShapeBounds(*m_record, min, max);
    Bounds box;
    box.SetMinMax(detail::FromBt(min), detail::FromBt(max));
    return box;
}

void Collider::VisitFields(FieldVisitor& visitor)
{
    Component::VisitFields(visitor);
    Field(visitor, "isTrigger", m_isTrigger);
    Field(visitor, "material", m_material);
}

// The null test keeps a collider that is already in the world from being added twice. Without a
// current runtime it stays out, and m_record is left as it was.
void Collider::OnActivate()
{
    Component::OnActivate();
    if (m_record == nullptr && Runtime::TryCurrent() != nullptr)
        PhysicsWorld::Current().m_impl->AddCollider(*this);
}

void Collider::OnDeactivate()
{
    // The world is reached through the record, so removal does not depend on a current runtime.
    if (m_record != nullptr) m_record->world->RemoveCollider(*m_record);
    Component::OnDeactivate();
}

void Collider::OnDestroyed()
{
    // Covers a collider that still has a record when it is destroyed. The step after it runs
    // whether or not there was one, but needs both a runtime and an existing physics world.
    if (m_record != nullptr) m_record->world->RemoveCollider(*m_record);
    Component::OnDestroyed();
    // Last: the exits it pays run scripts, which may destroy anything.
    if (Runtime* runtime = Runtime::TryCurrent())
        if (PhysicsWorld* world = runtime->TryGet<PhysicsWorld>()) world->m_impl->ColliderDestroyed(*this);
}

// Outside the world there is nothing to rebuild, so the new setting just stays in its field.
void Collider::ShapeChanged()
{
    if (m_record != nullptr) m_record->world->RebuildCollider(*this);
}

// ---- BoxCollider -------------------------------------------------------------------------------

void BoxCollider::SetCenter(const Vector3& center)
{
    m_center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size)
{
    m_size = size;
    ShapeChanged();
}

Vector3 BoxCollider::ClosestPoint(const Vector3& position) const
{
    // Taking off the center puts the box around the origin, so each axis can be clamped on its
    // own. For center (1,0,0), size (2,2,2) and local point (3,0.5,0), the offset (2,0.5,0) clamps
    // to (1,0.5,0), and adding the center back gives (2,0.5,0).
    Vector3 local = transform()->InverseTransformPoint(position) - m_center;
    // std::clamp needs its low bound not above its high one, so a negative size is made positive
    // first.
    Vector3 half(std::fabs(m_size.x) * 0.5f, std::fabs(m_size.y) * 0.5f, std::fabs(m_size.z) * 0.5f);
    Vector3 clamped(std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y),
                    std::clamp(local.z, -half.z, half.z));
    // Nothing was clamped, so the point lies inside or on the box. Returning the input avoids
    // rounding from a trip through local space and back.
    if (clamped == local) return position;
    return transform()->TransformPoint(clamped + m_center);
}

void BoxCollider::VisitFields(FieldVisitor& visitor)
{
    Collider::VisitFields(visitor);
    Field(visitor, "center", m_center);
    Field(visitor, "size", m_size);
}

// ---- SphereCollider ----------------------------------------------------------------------------

void SphereCollider::SetCenter(const Vector3& center)
{
    m_center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius)
{
    m_radius = radius;
    ShapeChanged();
}

Vector3 SphereCollider::ClosestPoint(const Vector3& position) const
{
    // A radius of 0.5 under scale (1,3,2) becomes 1.5, as the largest axis wins and the shape
    // stays round.
    Vector3 scale = detail::AbsScale(*transform());
    float radius = std::fabs(m_radius) * std::max(scale.x, std::max(scale.y, scale.z));
    Vector3 center = transform()->TransformPoint(m_center);
    // A sphere is a capsule whose two end points coincide.
    return detail::ClosestOnCapsule(center, center, radius, position);
}

void SphereCollider::VisitFields(FieldVisitor& visitor)
{
    Collider::VisitFields(visitor);
    Field(visitor, "center", m_center);
    Field(visitor, "radius", m_radius);
}

// ---- CapsuleCollider ---------------------------------------------------------------------------

void CapsuleCollider::SetCenter(const Vector3& center)
{
    m_center = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius)
{
    m_radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height)
{
    m_height = height;
    ShapeChanged();
}

namespace {
// Shared by the setter and by loading. WorldSegment uses the direction as an index into the scale,
// so other values must not get that far.
void CheckDirection(int direction)
{
    if (direction < 0 || direction > 2)
        throw ArgumentOutOfRangeException("CapsuleCollider direction must be 0 (X), 1 (Y) or 2 (Z), got " +
                                          std::to_string(direction));
}
} // namespace

void CapsuleCollider::SetDirection(int direction)
{
    // Checked before the assignment, so a rejected value leaves the old direction and shape in
    // place.
    CheckDirection(direction);
    m_direction = direction;
    ShapeChanged();
}

// Length scales with the capsule's own axis, and the radius with the larger of the other two. With
// height 2, radius 0.5, direction 1 and scale (1,2,3), the radius is 1.5 and half is 2 * 2 * 0.5 -
// 1.5 = 0.5, for a whole length of 4.
void CapsuleCollider::WorldSegment(Vector3& point0, Vector3& point1, float& radius) const
{
    Vector3 scale = detail::AbsScale(*transform());
    Vector3 axis = m_direction == 0   ? Vector3::right()
                   : m_direction == 1 ? Vector3::up()
                                      : Vector3::forward();
    float across = m_direction == 0   ? std::max(scale.y, scale.z)
                   : m_direction == 1 ? std::max(scale.x, scale.z)
                                      : std::max(scale.x, scale.y);
    radius = std::fabs(m_radius) * across;
    // Clamping at zero stops the end points from crossing over when the caps are longer than the
    // height; they then meet at the center.
    float half = std::max(0.0f, std::fabs(m_height) * scale[m_direction] * 0.5f - radius);
    Vector3 center = transform()->TransformPoint(m_center);
    // Only the rotation is applied to the axis, because half already includes the scale.
    Vector3 direction = transform()->rotation() * axis;
    point0 = center - direction * half;
    point1 = center + direction * half;
}

Vector3 CapsuleCollider::ClosestPoint(const Vector3& position) const
{
    Vector3 a, b;
    float radius = 0.0f;
    WorldSegment(a, b, radius);
    return detail::ClosestOnCapsule(a, b, radius, position);
}

void CapsuleCollider::VisitFields(FieldVisitor& visitor)
{
    Collider::VisitFields(visitor);
    Field(visitor, "center", m_center);
    Field(visitor, "radius", m_radius);
    Field(visitor, "height", m_height);
    Field(visitor, "direction", m_direction);
    // Runs only on loading, when the visitor may just have replaced the direction.
    if (visitor.IsLoading()) CheckDirection(m_direction);
}

// ---- MeshCollider ------------------------------------------------------------------------------

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles)
{
    // Validation comes before either move, so a throw leaves the previous mesh whole.
    ValidateMesh(vertices, triangles);
    m_vertices = std::move(vertices);
    m_triangles = std::move(triangles);
    ShapeChanged();
}

// Searches every triangle for the nearest surface point. Corners go to world space first, so
// distances stay right under uneven scale. With no triangles the input position is returned.
Vector3 MeshCollider::ClosestPoint(const Vector3& position) const
{
    Vector3 best = position;
    float bestDistance = std::numeric_limits<float>::infinity();
    // Adding to i, rather than subtracting from the unsigned size, keeps an empty list from
    // wrapping around.
    for (std::size_t i = 0; i + 2 < m_triangles.size(); i += 3) {
        Vector3 a = transform()->TransformPoint(m_vertices[static_cast<std::size_t>(m_triangles[i])]);
        Vector3 b = transform()->TransformPoint(m_vertices[static_cast<std::size_t>(m_triangles[i + 1])]);
        Vector3 c = transform()->TransformPoint(m_vertices[static_cast<std::size_t>(m_triangles[i + 2])]);
        Vector3 candidate = ClosestOnTriangle(position, a, b, c);
        float distance = (candidate - position).sqrMagnitude();
        // Squared distances order the same way as real ones and save a root. On a tie the earlier
        // triangle is kept.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

void MeshCollider::VisitFields(FieldVisitor& visitor)
{
    Collider::VisitFields(visitor);
    Field(visitor, "vertices", m_vertices);
    Field(visitor, "triangles", m_triangles);
    // Both lists must be loaded by now, since the indices are checked against the vertex count.
    if (visitor.IsLoading()) ValidateMesh(m_vertices, m_triangles);
}

} // namespace engine
