#pragma once

// Bullet shapes for colliders and for query probes, built from the components' settings.

#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/PhysicsRecords.h"

namespace engine::detail {

// No shape is thinner than this (Bullet misbehaves on degenerate shapes).
constexpr float MIN_SHAPE_SIZE = 1e-4f;

// (Re)builds the record's shape, its offset from the transform, its volume and, for a character
// controller, its sweep shape, for the transform's world scale now.
void BuildShape(ColliderRecord& record);

// A box's collision margin: Bullet's default, or less for a thin box, so that the margin never
// rounds more than a quarter of its thinnest side.
void FitBoxMargin(btBoxShape& box);

// Half extents for a query box: absolute values, no thinner than MIN_SHAPE_SIZE.
btVector3 QueryBoxHalf(const Vector3& halfExtents);

void ApplyMaterial(btCollisionObject& object, const PhysicMaterial& material);

// The world box around the collider's shape where its transform is now (a shape whose transform was
// scaled since it was built is measured as it will be rebuilt).
void ShapeBounds(const ColliderRecord& record, btVector3& min, btVector3& max);

} // namespace engine::detail
