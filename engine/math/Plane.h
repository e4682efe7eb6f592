#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

// The points p with Dot(normal, p) + distance == 0. Constructors normalise the normal.
struct Plane
{
    Vector3 normal;
    float distance = 0.0f;

    constexpr Plane() = default;
    // Through inPoint.
    Plane(const Vector3& inNormal, const Vector3& inPoint);
    Plane(const Vector3& inNormal, float d);
    // Through three points; the normal follows a, b, c clockwise when seen from its side
    // (normal = normalised Cross(b - a, c - a)).
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    // Signed: positive on the side the normal points to.
    constexpr float GetDistanceToPoint(const Vector3& point) const
    {
        return Vector3::Dot(normal, point) + distance;
    }
    // True on the positive side.
    constexpr bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    constexpr Vector3 ClosestPointOnPlane(const Vector3& point) const
    {
        return point - normal * GetDistanceToPoint(point);
    }
    // The same plane facing the other way.
    constexpr Plane flipped() const
    {
        Plane p;
        p.normal = -normal;
        p.distance = -distance;
        return p;
    }
    // enter is the distance along the ray to the plane. False when the ray is parallel (enter 0) or the
    // plane is behind the origin (enter negative).
    bool Raycast(const Ray& ray, float& enter) const;
};

} // namespace engine
