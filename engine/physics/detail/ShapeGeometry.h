#pragma once

// Closest-point geometry shared by the collider components.

#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace engine::detail {

// The transform's world scale, every axis made positive.
Vector3 AbsScale(const Transform& transform);
// The point of segment ab nearest to `point`.
Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& point);
// The point of the capsule around segment ab nearest to `point`; `point` itself when it is inside.
Vector3 ClosestOnCapsule(const Vector3& a, const Vector3& b, float radius, const Vector3& point);

} // namespace engine::detail
