/*
 * Defines a four-float vector whose arithmetic is forwarded to the shared component-wise
 * templates. Components() is the link between them: the templates walk the members it lists, so
 * arithmetic, dot products, indexing and comparison all follow that one list. Implicit conversions
 * in both directions let the type mix with Vector3.
 */
#pragma once

#include <array>
#include <cmath>

#include "engine/math/Vector3.h"
#include "engine/math/VectorOps.h"

namespace engine {

struct Vector4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue)
    {
    }
    constexpr Vector4(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue), w(0.0f) {}
    // Implicit both ways with Vector3: w is 0 going up, dropped going down.
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    // Because this is implicit, a Vector4 passed where a Vector3 is expected loses w without a
    // cast: Vector3::Dot of two Vector4 values ignores w.
    constexpr operator Vector3() const { return {x, y, z}; }

    // The components in index order (the shared vector operations walk them).
    static constexpr std::array<float Vector4::*, 4> Components()
    {
        // The order here is the index order of operator[], so index 3 is w.
        return {&Vector4::x, &Vector4::y, &Vector4::z, &Vector4::w};
    }

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // All four components count: (1, 2, 2, 4) gives 1 + 4 + 4 + 16 = 25, a magnitude of 5.
    constexpr float sqrMagnitude() const { return detail::VectorDot(*this, *this); }
    // Unit vector in the same direction; zero when the length is tolerance::NORMALIZE_LENGTH or less.
    Vector4 normalized() const;
    void Normalize() { *this = normalized(); }

    // 0..3 are x, y, z, w; any other index throws IndexOutOfRangeException.
    float& operator[](int index);
    // Returns a copy, so a const vector cannot be changed through it.
    float operator[](int index) const;

    constexpr Vector4& operator+=(const Vector4& v) { return *this = detail::VectorAdd(*this, v); }
    constexpr Vector4& operator-=(const Vector4& v) { return *this = detail::VectorSubtract(*this, v); }
    constexpr Vector4& operator*=(float d) { return *this = detail::VectorMultiply(*this, d); }
    constexpr Vector4& operator/=(float d) { return *this = detail::VectorDivide(*this, d); }

    static constexpr float Dot(const Vector4& a, const Vector4& b) { return detail::VectorDot(a, b); }
    static float Distance(const Vector4& a, const Vector4& b);
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
    // t may lie outside [0, 1] and then extrapolates: a component going from 2 to 4 is 5 at t =
    // 1.5.
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t)
    {
        return detail::VectorLerpUnclamped(a, b, t);
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) { return detail::VectorScale(a, b); }
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) { return detail::VectorMin(a, b); }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) { return detail::VectorMax(a, b); }
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b)
{
    return detail::VectorAdd(a, b);
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b)
{
    return detail::VectorSubtract(a, b);
}
constexpr Vector4 operator-(const Vector4& a)
{
    return detail::VectorNegate(a);
}
constexpr Vector4 operator*(const Vector4& a, float d)
{
    return detail::VectorMultiply(a, d);
}
constexpr Vector4 operator*(float d, const Vector4& a)
{
    return detail::VectorMultiply(a, d);
}
constexpr Vector4 operator/(const Vector4& a, float d)
{
    return detail::VectorDivide(a, d);
}
// Approximate: equal when the squared distance is below tolerance::EQUALITY_SQR_DISTANCE.
constexpr bool operator==(const Vector4& a, const Vector4& b)
{
    return detail::VectorEquals(a, b);
}
// The exact negation of ==, so nearly equal vectors are not "different". A vector holding NaN
// differs even from itself, as its squared distance is never below the tolerance.
constexpr bool operator!=(const Vector4& a, const Vector4& b)
{
    return !(a == b);
}

} // namespace engine
