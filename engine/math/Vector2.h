/*
 * Defines a two-component float vector whose arithmetic is delegated to shared functions in
 * detail, which reach the fields through Components(). Operations marked constexpr are defined
 * here, and others are declared here and implemented out of line. Operators and static functions
 * return new values, while the compound operators, Normalize and the member Scale change the
 * vector in place. Comparison is tolerant, not exact.
 */
#pragma once

#include <array>
#include <cmath>

#include "engine/math/VectorOps.h"

namespace engine {

struct Vector2
{
    // Components() fixes the index order of these fields, so a new field would also need an entry
    // there.
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    // The components in index order (the shared vector operations walk them).
    static constexpr std::array<float Vector2::*, 2> Components() { return {&Vector2::x, &Vector2::y}; }

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    // The named directions take y as up and x as right, which is what makes positive signed angles
    // counter-clockwise.
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    // Not constexpr because of std::sqrt. For comparing lengths sqrMagnitude gives the same order
    // without the root: (3, 4) has 25 there and 5 here.
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    constexpr float sqrMagnitude() const { return detail::VectorDot(*this, *this); }
    // Unit vector in the same direction; zero when the length is tolerance::NORMALIZE_LENGTH or less.
    Vector2 normalized() const;
    // A vector too short to normalise becomes zero, so code that needs a direction afterwards has
    // to check for that.
    void Normalize() { *this = normalized(); }

    // 0 is x, 1 is y; any other index throws IndexOutOfRangeException.
    float& operator[](int index);
    float operator[](int index) const;

    // The compound operators compute the whole result before assigning it, so a vector can be
    // added to or subtracted from itself.
    constexpr Vector2& operator+=(const Vector2& v) { return *this = detail::VectorAdd(*this, v); }
    constexpr Vector2& operator-=(const Vector2& v) { return *this = detail::VectorSubtract(*this, v); }
    constexpr Vector2& operator*=(float d) { return *this = detail::VectorMultiply(*this, d); }
    constexpr Vector2& operator/=(float d) { return *this = detail::VectorDivide(*this, d); }

    // Multiplies component-wise by scale.
    constexpr void Scale(const Vector2& scale) { *this = detail::VectorScale(*this, scale); }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return detail::VectorDot(a, b); }
    // Unsigned angle in degrees, in [0, 180]; 0 when either vector is (nearly) zero.
    static float Angle(const Vector2& from, const Vector2& to);
    // Angle in degrees in [-180, 180], positive counter-clockwise (from x towards y).
    static float SignedAngle(const Vector2& from, const Vector2& to);
    static float Distance(const Vector2& a, const Vector2& b);
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    // t is passed on without a clamp here.
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t)
    {
        return detail::VectorLerpUnclamped(a, b, t);
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    static Vector2 ClampMagnitude(const Vector2& vector, float maxLength);
    // inNormal is handed on as given; it is not normalised here.
    static constexpr Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal)
    {
        return detail::VectorReflect(inDirection, inNormal);
    }
    // The vector rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // Returns the product and leaves both arguments alone, unlike the member Scale, which
    // overwrites its vector.
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return detail::VectorScale(a, b); }
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) { return detail::VectorMin(a, b); }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) { return detail::VectorMax(a, b); }
    // currentVelocity is in and out state: keep it between calls and do not share it between
    // values being smoothed.
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b)
{
    return detail::VectorAdd(a, b);
}
constexpr Vector2 operator-(const Vector2& a, const Vector2& b)
{
    return detail::VectorSubtract(a, b);
}
constexpr Vector2 operator-(const Vector2& a)
{
    return detail::VectorNegate(a);
}
constexpr Vector2 operator*(const Vector2& a, float d)
{
    return detail::VectorMultiply(a, d);
}
// Lets the scalar stand on the left; it forwards in the same order as the other overload, so both
// give identical results.
constexpr Vector2 operator*(float d, const Vector2& a)
{
    return detail::VectorMultiply(a, d);
}
constexpr Vector2 operator/(const Vector2& a, float d)
{
    return detail::VectorDivide(a, d);
}
// Approximate: equal when the squared distance is below tolerance::EQUALITY_SQR_DISTANCE.
constexpr bool operator==(const Vector2& a, const Vector2& b)
{
    return detail::VectorEquals(a, b);
}
// Defined as the negation of ==, so the two cannot disagree. The tolerance makes equality
// non-transitive: a == b and b == c do not guarantee a == c, which rules it out for hashing or as
// a strict key match.
constexpr bool operator!=(const Vector2& a, const Vector2& b)
{
    return !(a == b);
}

} // namespace engine
