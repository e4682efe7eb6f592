/*
 * Computes containment tests, clamps and angle wrapping from its arguments alone. The disc tests
 * share one squared distance that ignores height, and the two containment tests compare squares to
 * avoid a square root.
 */
#include "game/core/FMath.h"

#include "engine/math/Mathf.h"

namespace Vexmoor {

namespace {

float HorizontalSqrDistance(const engine::Vector3& a, const engine::Vector3& b)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

} // namespace

// Scales each axis by its semi-axis and tests against the unit sphere: with size (2, 1, 1), an
// offset of (2, 0, 0) gives exactly 1 and counts as inside. A zero semi-axis divides by zero, and
// the comparison then yields false.
bool FMath::IsElipsoideContain(const engine::Vector3& center, const engine::Vector3& size,
                               const engine::Vector3& point)
{
    const engine::Vector3 d = point - center;
    return Square(d.x / size.x) + Square(d.y / size.y) + Square(d.z / size.z) <= 1.0f;
}

bool FMath::DiscContain(const engine::Vector3& point, const engine::Vector3& center, float radius)
{
    const float d = HorizontalSqrDistance(point, center);
    return d > 0.0f && d < radius * radius;
}

// Both bounds are exclusive; a minRadius of 0 gives the same answer as the single-radius overload.
bool FMath::DiscContain(const engine::Vector3& point, const engine::Vector3& center, float minRadius,
                        float maxRadius)
{
    const float d = HorizontalSqrDistance(point, center);
    return minRadius * minRadius < d && d < maxRadius * maxRadius;
}

bool FMath::DiscIntersect(const engine::Vector3& centerA, float radioA, const engine::Vector3& centerB,
                          float radioB)
{
    return std::sqrt(HorizontalSqrDistance(centerA, centerB)) < radioA + radioB;
}

float FMath::Clamp(float a, const MinMax& m)
{
    if (a < m.Min()) return m.Min();
    if (a > m.Max()) return m.Max();
    return a;
}

float FMath::InverseLerp(float min, float max, float value)
{
    // Equal bounds would divide by zero below. Reversed bounds work: min 10, max 0, value 7.5
    // gives 0.25.
    if (min == max) return 0.0f;
    return engine::Mathf::Clamp01((value - min) / (max - min));
}

float FMath::ClampAngle(float angle, float minAngle, float maxAngle)
{
    // One turn at most is removed: 370 becomes 10, but 800 becomes 440 before the clamp.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return engine::Mathf::Clamp(angle, minAngle, maxAngle);
}

float FMath::ClamAngle(float angle)
{
    // Rounding up leaves a result of zero or below, which the next line lifts by a turn: 370 gives
    // 370 - 720 = -350, then 10; 360 gives 0.
    float wrapped = angle - std::ceil(angle / 360.0f) * 360.0f;
    if (wrapped < 0.0f) wrapped += 360.0f;
    return wrapped;
}

} // namespace Vexmoor
