/*
 * Grows boxes, tests them against points, boxes and rays, and measures distances to them. A box is
 * stored as a centre and half-sizes, so the corner-based methods derive min() and max() first, and
 * both Encapsulate overloads convert back through SetMinMax. SqrDistance builds on ClosestPoint,
 * and the one-argument IntersectRay on the overload that reports a distance.
 */
#include "engine/math/Bounds.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

void Bounds::Encapsulate(const Vector3& point)
{
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& bounds)
{
    SetMinMax(Vector3::Min(min(), bounds.min()), Vector3::Max(max(), bounds.max()));
}

void Bounds::Expand(float amount)
{
    const float half = amount * 0.5f;
    extents += Vector3(half, half, half);
}

void Bounds::Expand(const Vector3& amount)
{
    extents += amount * 0.5f;
}

bool Bounds::Contains(const Vector3& point) const
{
    const Vector3 lo = min();
    const Vector3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& bounds) const
{
    const Vector3 lo = min();
    const Vector3 hi = max();
    const Vector3 otherLo = bounds.min();
    const Vector3 otherHi = bounds.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
           lo.z <= otherHi.z && hi.z >= otherLo.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const
{
    return Vector3::Min(Vector3::Max(point, min()), max());
}

float Bounds::SqrDistance(const Vector3& point) const
{
    return (ClosestPoint(point) - point).sqrMagnitude();
}

bool Bounds::IntersectRay(const Ray& ray) const
{
    float distance = 0.0f;
    return IntersectRay(ray, distance);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const
{
    // Slab test: the ray is inside the box between the largest entry and the smallest exit.
    const Vector3 lo = min();
    const Vector3 hi = max();
    float enter = Mathf::NegativeInfinity;
    float exit = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin[axis];
        const float direction = ray.direction[axis];
        // A ray parallel to this slab never crosses its planes: it misses when it starts outside,
        // otherwise the slab sets no limit. Dividing by this zero would give NaN for an origin
        // lying on a face.
        if (direction == 0.0f) {
            if (origin < lo[axis] || origin > hi[axis]) {
                distance = 0.0f;
                return false;
            }
            continue;
        }
        float t0 = (lo[axis] - origin) / direction;
        float t1 = (hi[axis] - origin) / direction;
        if (t0 > t1) {
            const float swap = t0;
            t0 = t1;
            t1 = swap;
        }
        // For a slab from -1 to 1, an origin at -3 with direction 1 gives t0 = 2 and t1 = 4.
        enter = Mathf::Max(enter, t0);
        exit = Mathf::Min(exit, t1);
    }
    // A negative exit means the whole box lies behind the origin.
    if (exit < enter || exit < 0.0f) {
        distance = 0.0f;
        return false;
    }
    distance = Mathf::Max(enter, 0.0f);
    return true;
}

} // namespace engine
