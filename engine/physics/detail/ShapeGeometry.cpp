/*
 * Closest-point math for segments and capsules, plus a world scale without signs; the capsule case
 * finds the nearest point of the axis first, then moves out from it by the radius.
 */
#include "engine/physics/detail/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine::detail {

namespace {
// Segments shorter than this are points.
constexpr float MIN_SEGMENT_LENGTH2 = 1e-12f;
} // namespace

Vector3 AbsScale(const Transform& transform)
{
    Vector3 s = transform.lossyScale();
    return Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
}

Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& point)
{
    Vector3 ab = b - a;
    float length2 = ab.sqrMagnitude();
    // Coinciding ends would make the division below one by zero.
    if (length2 <= MIN_SEGMENT_LENGTH2) return a;
    float t = std::clamp(Vector3::Dot(point - a, ab) / length2, 0.0f, 1.0f);
    return a + ab * t;
}

Vector3 ClosestOnCapsule(const Vector3& a, const Vector3& b, float radius, const Vector3& point)
{
    Vector3 axisPoint = ClosestOnSegment(a, b, point);
    Vector3 offset = point - axisPoint;
    float distance = offset.magnitude();
    // A point on the axis returns here too, so the distance divided by below is above zero.
    if (distance <= radius) return point;
    return axisPoint + offset * (radius / distance);
}

} // namespace engine::detail
