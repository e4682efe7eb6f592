#pragma once

#include <array>
#include <cmath>
#include <limits>

#include "engine/math/Vector2.h"
#include "engine/math/VectorOps.h"

namespace engine {

// Left-handed axes: x right, y up, z forward.
struct Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}
    constexpr Vector3(float xValue, float yValue) : x(xValue), y(yValue), z(0.0f) {}
    // Implicit both ways with Vector2: z is 0 going up, dropped going down.
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}
    constexpr operator Vector2() const { return {x, y}; }

    // The components in index order (the shared vector operations walk them).
    static constexpr std::array<float Vector3::*, 3> Components()
    {
        return {&Vector3::x, &Vector3::y, &Vector3::z};
    }

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 positiveInfinity()
    {
        constexpr float inf = std::numeric_limits<float>::infinity();
        return {inf, inf, inf};
    }
    static constexpr Vector3 negativeInfinity()
    {
        constexpr float inf = std::numeric_limits<float>::infinity();
        return {-inf, -inf, -inf};
    }

    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    constexpr float sqrMagnitude() const { return detail::VectorDot(*this, *this); }
    // Unit vector in the same direction; zero when the length is tolerance::NORMALIZE_LENGTH or less.
    Vector3 normalized() const;
    void Normalize() { *this = normalized(); }

    // 0 is x, 1 is y, 2 is z; any other index throws IndexOutOfRangeException.
    float& operator[](int index);
    float operator[](int index) const;

    constexpr Vector3& operator+=(const Vector3& v) { return *this = detail::VectorAdd(*this, v); }
    constexpr Vector3& operator-=(const Vector3& v) { return *this = detail::VectorSubtract(*this, v); }
    constexpr Vector3& operator*=(float d) { return *this = detail::VectorMultiply(*this, d); }
    constexpr Vector3& operator/=(float d) { return *this = detail::VectorDivide(*this, d); }

    // Multiplies component-wise by scale.
    constexpr void Scale(const Vector3& scale) { *this = detail::VectorScale(*this, scale); }

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return detail::VectorDot(a, b); }
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Unsigned angle in degrees, in [0, 180]; 0 when either vector is (nearly) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle(from, to), negative when Cross(from, to) points away from axis.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    static float Distance(const Vector3& a, const Vector3& b);
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t)
    {
        return detail::VectorLerpUnclamped(a, b, t);
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // Turns current towards target by at most maxRadiansDelta (RADIANS, as the engine's convention for
    // this call) and changes its length by at most maxMagnitudeDelta. A negative maxRadiansDelta turns
    // away, until the vectors are opposite.
    static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                                 float maxMagnitudeDelta);
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
    static Vector3 ClampMagnitude(const Vector3& vector, float maxLength);
    // Projection onto the line of onNormal; zero when onNormal is zero.
    static Vector3 Project(const Vector3& vector, const Vector3& onNormal);
    static Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal);
    static constexpr Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal)
    {
        return detail::VectorReflect(inDirection, inNormal);
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return detail::VectorScale(a, b); }
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) { return detail::VectorMin(a, b); }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) { return detail::VectorMax(a, b); }
    // Spherical interpolation: the direction turns by the angle times t, the length is interpolated
    // linearly. t is clamped to [0, 1].
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    // Makes normal unit length, and tangent unit length and perpendicular to it (Gram-Schmidt).
    static void OrthoNormalize(Vector3& normal, Vector3& tangent);
    static void OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal);
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b)
{
    return detail::VectorAdd(a, b);
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b)
{
    return detail::VectorSubtract(a, b);
}
constexpr Vector3 operator-(const Vector3& a)
{
    return detail::VectorNegate(a);
}
constexpr Vector3 operator*(const Vector3& a, float d)
{
    return detail::VectorMultiply(a, d);
}
constexpr Vector3 operator*(float d, const Vector3& a)
{
    return detail::VectorMultiply(a, d);
}
constexpr Vector3 operator/(const Vector3& a, float d)
{
    return detail::VectorDivide(a, d);
}
// Approximate: equal when the squared distance is below tolerance::EQUALITY_SQR_DISTANCE.
constexpr bool operator==(const Vector3& a, const Vector3& b)
{
    return detail::VectorEquals(a, b);
}
constexpr bool operator!=(const Vector3& a, const Vector3& b)
{
    return !(a == b);
}

} // namespace engine
