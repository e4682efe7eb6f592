/*
 * Turns the settings of a collider or character controller, at its transform's current world
 * scale, into Bullet shapes held by a ColliderRecord. BuildShape clears the record, then hands it
 * to one builder chosen by component type, which fills in the shape, its offset and its volume.
 * The scale used is kept in the record, so that ShapeBounds can tell whether the shape still
 * matches its transform. Box, sphere and capsule sizes take the absolute scale and their offsets
 * the signed one, so mirroring moves a shape without giving it a negative size.
 */
#include "engine/physics/detail/ColliderShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/scene/Transform.h"

namespace engine::detail {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
// Bullet's default collision margin, and the share of a box's thinnest half side it may take.
constexpr float BOX_MARGIN = 0.04f;
constexpr float BOX_MARGIN_SHARE = 0.25f;

Vector3 Abs(const Vector3& v)
{
    return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

float MaxComponent(const Vector3& v)
{
    return std::max(v.x, std::max(v.y, v.z));
}

float CapsuleVolume(float radius, float cylinder)
{
    return PI * radius * radius * cylinder + 4.0f / 3.0f * PI * radius * radius * radius;
}

void BuildController(ColliderRecord& record, const CharacterController& controller, const Vector3& a)
{
    float radius = std::max(MIN_SHAPE_SIZE, controller.radius() * std::max(a.x, a.z));
    float height = controller.height() * a.y;
    // Bullet wants the length between the cap centers, not the full height: height 2 and radius
    // 0.5 leave 1. When the caps alone are taller than the height, this is 0 and the capsule
    // becomes a sphere.
    float cylinder = std::max(0.0f, height - 2.0f * radius);
    record.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
    // The sweep shape widens only the radius, so it reaches past the solid shape by the skin width
    // on every side, caps included.
    record.sweepShape =
        std::make_unique<btCapsuleShape>(radius + std::max(0.0f, controller.skinWidth()), cylinder);
    record.volume = CapsuleVolume(radius, cylinder);
}

void BuildBox(ColliderRecord& record, const BoxCollider& box, const Vector3& scale, const Vector3& a)
{
    Vector3 half = Vector3::Scale(Abs(box.size()), a) * 0.5f;
    half = Vector3(std::max(half.x, MIN_SHAPE_SIZE), std::max(half.y, MIN_SHAPE_SIZE),
                   std::max(half.z, MIN_SHAPE_SIZE));
    auto shape = std::make_unique<btBoxShape>(ToBt(half));
    FitBoxMargin(*shape);
    record.shape = std::move(shape);
    record.offset.setOrigin(ToBt(Vector3::Scale(box.center(), scale)));
    // The factor 8 turns three half sides into full ones; the volume includes the minimum
    // thickness applied above.
    record.volume = 8.0f * half.x * half.y * half.z;
}

void BuildSphere(ColliderRecord& record, const SphereCollider& sphere, const Vector3& scale, const Vector3& a)
{
    // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 at scale (1, 2, 3)
    // becomes 1.5.
    float radius = std::max(MIN_SHAPE_SIZE, std::fabs(sphere.radius()) * MaxComponent(a));
    record.shape = std::make_unique<btSphereShape>(radius);
    record.offset.setOrigin(ToBt(Vector3::Scale(sphere.center(), scale)));
    record.volume = 4.0f / 3.0f * PI * radius * radius * radius;
}

void BuildCapsule(ColliderRecord& record, const CapsuleCollider& capsule, const Vector3& scale,
                  const Vector3& a)
{
    int axis = capsule.direction();
    // The radius follows the larger scale of the two axes across the capsule, the height the scale
    // along it. For direction 0, radius 0.5, height 4 and scale (2, 1, 3), the radius is 1.5, the
    // height 8 and the cylinder 8 - 3 = 5.
    float across = axis == 0 ? std::max(a.y, a.z) : axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
    float radius = std::max(MIN_SHAPE_SIZE, std::fabs(capsule.radius()) * across);
    float height = std::fabs(capsule.height()) * a[axis];
    float cylinder = std::max(0.0f, height - 2.0f * radius);
    if (axis == 0)
        record.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
    else if (axis == 2)
        record.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    else
        record.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
    record.offset.setOrigin(ToBt(Vector3::Scale(capsule.center(), scale)));
    record.volume = CapsuleVolume(radius, cylinder);
}

void BuildMesh(ColliderRecord& record, const MeshCollider& mesh, const Vector3& scale)
{
    const std::vector<Vector3>& vertices = mesh.vertices();
    const std::vector<int>& triangles = mesh.triangles();
    record.volume = 0.0f;
    if (triangles.size() < 3) {
        record.shape = std::make_unique<btEmptyShape>();
        return;
    }
    record.meshData = std::make_unique<btTriangleMesh>();
    // Three indices make a triangle; an incomplete group at the end is dropped, so 7 indices give
    // two triangles.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
        record.meshData->addTriangle(ToBt(vertices[static_cast<std::size_t>(triangles[i])]),
                                     ToBt(vertices[static_cast<std::size_t>(triangles[i + 1])]),
                                     ToBt(vertices[static_cast<std::size_t>(triangles[i + 2])]));
    // The search tree is built over the unscaled triangles and the wrapper applies the signed
    // scale. Bullet keeps plain pointers from wrapper to base and from base to triangles, so the
    // record must own all three for as long as the shape is used.
    auto base = std::make_unique<btBvhTriangleMeshShape>(record.meshData.get(), true);
    record.shape = std::make_unique<btScaledBvhTriangleMeshShape>(base.get(), ToBt(scale));
    record.meshBase = std::move(base);
}

} // namespace

void BuildShape(ColliderRecord& record)
{
    // Released from the outside in: a mesh's shape points to meshBase, which points to meshData.
    record.shape.reset();
    record.meshBase.reset();
    record.meshData.reset();
    record.sweepShape.reset();
    record.offset.setIdentity();
    Vector3 scale = record.transform->lossyScale();
    Vector3 a = Abs(scale);
    record.scale = scale;

    if (const CharacterController* controller = record.controller)
        BuildController(record, *controller, a);
    else if (const auto* box = dynamic_cast<const BoxCollider*>(record.collider))
        BuildBox(record, *box, scale, a);
    else if (const auto* sphere = dynamic_cast<const SphereCollider*>(record.collider))
        BuildSphere(record, *sphere, scale, a);
    else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(record.collider))
        BuildCapsule(record, *capsule, scale, a);
    else if (const auto* mesh = dynamic_cast<const MeshCollider*>(record.collider))
        BuildMesh(record, *mesh, scale);
    else
        record.shape = std::make_unique<btEmptyShape>();
}

void FitBoxMargin(btBoxShape& box)
{
    // The margin is kept inside the box: its outer extents stay the half extents it was made with.
    // Left alone when it already fits, so that the box is exactly the one Bullet would make.
    btVector3 half = box.getHalfExtentsWithMargin();
    // The two limits meet at a half side of 0.16: a box with a thinnest half side of 0.05 gets
    // 0.0125, one with 0.5 gets the full 0.04.
    float margin = std::min(BOX_MARGIN, BOX_MARGIN_SHARE * half[half.minAxis()]);
    if (margin != box.getMargin()) box.setMargin(margin);
}

btVector3 QueryBoxHalf(const Vector3& halfExtents)
{
    return btVector3(std::max(std::fabs(halfExtents.x), MIN_SHAPE_SIZE),
                     std::max(std::fabs(halfExtents.y), MIN_SHAPE_SIZE),
                     std::max(std::fabs(halfExtents.z), MIN_SHAPE_SIZE));
}

void ShapeBounds(const ColliderRecord& record, btVector3& min, btVector3& max)
{
    if (SameScale(record.transform->lossyScale(), record.scale)) {
        record.shape->getAabb(ColliderWorldPose(record), min, max);
        return;
    }
    // The const record stays as it is; a temporary one gets just the inputs BuildShape reads. For
    // a mesh this builds the whole triangle tree again, so the call is costly until the record
    // itself is rebuilt.
    ColliderRecord rescaled;
    rescaled.collider = record.collider;
    rescaled.controller = record.controller;
    rescaled.transform = record.transform;
    BuildShape(rescaled);
    rescaled.shape->getAabb(ColliderWorldPose(rescaled), min, max);
}

void ApplyMaterial(btCollisionObject& object, const PhysicMaterial& material)
{
    object.setFriction(material.dynamicFriction);
    object.setRestitution(material.bounciness);
}

} // namespace engine::detail
