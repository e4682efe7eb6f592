#pragma once

#include <array>

#include "engine/math/MathTolerances.h"
#include "engine/math/Vector3.h"

namespace engine {

// A rotation. Angles are in degrees. Euler angles apply z, then x, then y: Euler(x, y, z) equals
// AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
struct Quaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // The default quaternion is the identity.
    constexpr Quaternion() = default;
    constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue)
    {
    }

    // The components in index order.
    static constexpr std::array<float Quaternion::*, 4> Components()
    {
        return {&Quaternion::x, &Quaternion::y, &Quaternion::z, &Quaternion::w};
    }

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Euler angles in degrees, each in [0, 360). At the poles (x = 90 or 270) z reads back as 0 and y
    // carries the whole turn about the vertical.
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& euler) { *this = Euler(euler); }

    // Unit quaternion in the same direction; the identity when the length is (nearly) zero.
    Quaternion normalized() const;
    void Normalize() { *this = normalized(); }

    // 0..3 are x, y, z, w; any other index throws IndexOutOfRangeException.
    float& operator[](int index);
    float operator[](int index) const;

    // Angle in degrees in [0, 360] and unit axis. The identity gives 0 and the x axis.
    void ToAngleAxis(float& angle, Vector3& axis) const;

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // Rotation of angle degrees about axis (normalised here); a zero axis gives the identity.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // Rotation whose forward (z) is along forward and whose up (y) is as close to up as possible.
    // A zero forward gives the identity; when forward is parallel to up, the rotation is the shortest
    // one from the z axis to forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    // Shortest rotation taking the direction of from to the direction of to. Opposite vectors turn
    // 180 degrees about an axis perpendicular to from; a zero vector gives the identity.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion Inverse(const Quaternion& rotation);
    // Interpolations take the shorter way round and return unit quaternions.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta (a negative value turns away).
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    // Angle in degrees, in [0, 180], between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b)
    {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
};

// Composition: (a * b) rotates by b first, then by a.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates point by a unit quaternion.
constexpr Vector3 operator*(const Quaternion& rotation, const Vector3& point)
{
    const Vector3 u(rotation.x, rotation.y, rotation.z);
    const Vector3 t = 2.0f * Vector3::Cross(u, point);
    return point + rotation.w * t + Vector3::Cross(u, t);
}

// Approximate: equal when the dot product exceeds 1 - tolerance::QUATERNION_EQUALITY (so q and -q
// compare unequal).
constexpr bool operator==(const Quaternion& a, const Quaternion& b)
{
    return Quaternion::Dot(a, b) > 1.0f - tolerance::QUATERNION_EQUALITY;
}
constexpr bool operator!=(const Quaternion& a, const Quaternion& b)
{
    return !(a == b);
}

} // namespace engine
