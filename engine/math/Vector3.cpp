#include "engine/math/Vector3.h"

#include "engine/core/Exceptions.h"
#include "engine/math/Mathf.h"

#include <string>

namespace engine {

namespace {

constexpr float NORMALIZE_EPSILON = 1e-5f;

// A unit vector perpendicular to the unit vector v.
Vector3 AnyPerpendicular(const Vector3& v)
{
    Vector3 axis = Vector3::Cross(v, Vector3::right());
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(v, Vector3::up());
    return axis.normalized();
}

// Turns the unit vector from towards the unit vector to, by angle radians (may be negative or go
// past to). angleBetween is the angle between them.
Vector3 TurnDirection(const Vector3& from, const Vector3& to, float angleBetween, float angle)
{
    Vector3 perpendicular = to - from * Vector3::Dot(from, to);
    if (perpendicular.sqrMagnitude() < 1e-12f) {
        if (angleBetween < Mathf::PI * 0.5f && angle == angleBetween) return to; // parallel: nothing to turn
        perpendicular = AnyPerpendicular(from);
    } else {
        perpendicular = perpendicular.normalized();
    }
    return from * std::cos(angle) + perpendicular * std::sin(angle);
}

} // namespace

Vector3 Vector3::normalized() const
{
    const float mag = magnitude();
    if (mag > NORMALIZE_EPSILON) return *this / mag;
    return zero();
}

float& Vector3::operator[](int index)
{
    switch (index) {
    case 0:
        return x;
    case 1:
        return y;
    case 2:
        return z;
    default:
        throw IndexOutOfRangeException("Invalid Vector3 index " + std::to_string(index) +
                                       " (expected 0 to 2)");
    }
}

float Vector3::operator[](int index) const
{
    return const_cast<Vector3&>(*this)[index];
}

float Vector3::Angle(const Vector3& from, const Vector3& to)
{
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis)
{
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

float Vector3::Distance(const Vector3& a, const Vector3& b)
{
    return (a - b).magnitude();
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t)
{
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta)
{
    const Vector3 toTarget = target - current;
    const float sqrDistance = toTarget.sqrMagnitude();
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta)
{
    const float currentMag = current.magnitude();
    const float targetMag = target.magnitude();
    if (currentMag <= NORMALIZE_EPSILON || targetMag <= NORMALIZE_EPSILON)
        return MoveTowards(current, target, maxMagnitudeDelta);
    const Vector3 from = current / currentMag;
    const Vector3 to = target / targetMag;
    const float between = std::acos(Mathf::Clamp(Dot(from, to), -1.0f, 1.0f));
    // Turning towards stops at the target; turning away stops at the opposite direction.
    const float turn = Mathf::Clamp(maxRadiansDelta, between - Mathf::PI, between);
    const float newMag = Mathf::MoveTowards(currentMag, targetMag, maxMagnitudeDelta);
    return TurnDirection(from, to, between, turn) * newMag;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime)
{
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 originalTarget = target;
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector3 clampedTarget = current - change;
    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = clampedTarget + (change + temp) * decay;
    // Never overshoot the real target.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = zero();
    }
    return output;
}

Vector3 Vector3::ClampMagnitude(const Vector3& vector, float maxLength)
{
    const float sqrMag = vector.sqrMagnitude();
    if (sqrMag > maxLength * maxLength) return vector / std::sqrt(sqrMag) * maxLength;
    return vector;
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal)
{
    const float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < Mathf::Epsilon) return zero();
    return onNormal * (Dot(vector, onNormal) / sqrMag);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal)
{
    return vector - Project(vector, planeNormal);
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t)
{
    t = Mathf::Clamp01(t);
    const float aMag = a.magnitude();
    const float bMag = b.magnitude();
    if (aMag <= NORMALIZE_EPSILON || bMag <= NORMALIZE_EPSILON) return LerpUnclamped(a, b, t);
    const Vector3 from = a / aMag;
    const Vector3 to = b / bMag;
    const float between = std::acos(Mathf::Clamp(Dot(from, to), -1.0f, 1.0f));
    const float mag = aMag + (bMag - aMag) * t;
    return TurnDirection(from, to, between, between * t) * mag;
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent)
{
    normal.Normalize();
    if (normal == zero()) normal = right();
    tangent = tangent - normal * Dot(normal, tangent);
    tangent.Normalize();
    if (tangent == zero()) tangent = AnyPerpendicular(normal);
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal)
{
    OrthoNormalize(normal, tangent);
    binormal = binormal - normal * Dot(normal, binormal) - tangent * Dot(tangent, binormal);
    binormal.Normalize();
    if (binormal == zero()) binormal = Cross(normal, tangent);
}

} // namespace engine
