/*
 * Implements the three-component vector operations that need a square root, trigonometry or an
 * index check. The plain ones forward to the shared templates. RotateTowards and Slerp split each
 * input into a length and a unit direction, work out the new length linearly, and let
 * TurnDirection find the new direction. OrthoNormalize builds its vectors in order, each made
 * perpendicular to those already finished.
 */
#include "engine/math/Vector3.h"

#include "engine/math/MathTolerances.h"
#include "engine/math/Mathf.h"
#include "engine/math/VectorAlgorithms.h"

namespace engine {

namespace {

// A unit vector perpendicular to the unit vector v.
Vector3 AnyPerpendicular(const Vector3& v)
{
    // The cross product vanishes when v lies along the x axis, so y serves then: v = (1, 0, 0)
    // gives (0, 0, 0) first and (0, 0, 1) on the second try.
    Vector3 axis = Vector3::Cross(v, Vector3::right());
    if (axis.sqrMagnitude() < tolerance::AXIS_CROSS_SQR) axis = Vector3::Cross(v, Vector3::up());
    return axis.normalized();
}

// Turns the unit vector from towards the unit vector to, by angle radians (may be negative or go
// past to). angleBetween is the angle between them.
Vector3 TurnDirection(const Vector3& from, const Vector3& to, float angleBetween, float angle)
{
    // Taking away the part of to along from leaves the direction of the turn: from (1, 0, 0) and
    // to (0.6, 0.8, 0) leave (0, 0.8, 0).
    Vector3 perpendicular = to - from * Vector3::Dot(from, to);
    if (perpendicular.sqrMagnitude() < tolerance::PARALLEL_SQR) {
        // The exact comparison holds for a full turn because the callers pass between itself.
        // Opposite vectors fail the angle test and turn through an arbitrary perpendicular.
        if (angleBetween < Mathf::PI * 0.5f && angle == angleBetween) return to; // parallel: nothing to turn
        perpendicular = AnyPerpendicular(from);
    } else {
        perpendicular = perpendicular.normalized();
    }
    // Both vectors are unit length and at right angles, so the result is unit length too.
    return from * std::cos(angle) + perpendicular * std::sin(angle);
}

} // namespace

Vector3 Vector3::normalized() const
{
    return detail::VectorNormalized(*this);
}

float& Vector3::operator[](int index)
{
    return this->*detail::VectorComponent<Vector3>(index, "Vector3");
}

float Vector3::operator[](int index) const
{
    return this->*detail::VectorComponent<Vector3>(index, "Vector3");
}

float Vector3::Angle(const Vector3& from, const Vector3& to)
{
    return detail::VectorAngle(from, to);
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis)
{
    // From right to up the cross product is (0, 0, 1), so the angle is +90 about forward and -90
    // about back.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

float Vector3::Distance(const Vector3& a, const Vector3& b)
{
    return detail::VectorDistance(a, b);
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t)
{
    return detail::VectorLerp(a, b, t);
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta)
{
    return detail::VectorMoveTowards(current, target, maxDistanceDelta);
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta)
{
    const float currentMag = current.magnitude();
    const float targetMag = target.magnitude();
    // A vector this short has no usable direction and would spoil the divisions below, so the move
    // is a straight line.
    if (currentMag <= tolerance::NORMALIZE_LENGTH || targetMag <= tolerance::NORMALIZE_LENGTH)
        return MoveTowards(current, target, maxMagnitudeDelta);
    const Vector3 from = current / currentMag;
    const Vector3 to = target / targetMag;
    // Rounding can push the dot product just past 1, where acos gives NaN.
    const float between = std::acos(Mathf::Clamp(Dot(from, to), -1.0f, 1.0f));
    // Turning towards stops at the target; turning away stops at the opposite direction.
    const float turn = Mathf::Clamp(maxRadiansDelta, between - Mathf::PI, between);
    const float newMag = Mathf::MoveTowards(currentMag, targetMag, maxMagnitudeDelta);
    return TurnDirection(from, to, between, turn) * newMag;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime)
{
    return detail::VectorSmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 Vector3::ClampMagnitude(const Vector3& vector, float maxLength)
{
    return detail::VectorClampMagnitude(vector, maxLength);
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal)
{
    const float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < Mathf::Epsilon) return zero();
    // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (2, 0, 0) is 6
    // / 4 times (2, 0, 0), which is (3, 0, 0).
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
    if (aMag <= tolerance::NORMALIZE_LENGTH || bMag <= tolerance::NORMALIZE_LENGTH)
        return LerpUnclamped(a, b, t);
    const Vector3 from = a / aMag;
    const Vector3 to = b / bMag;
    const float between = std::acos(Mathf::Clamp(Dot(from, to), -1.0f, 1.0f));
    const float mag = aMag + (bMag - aMag) * t;
    // Halfway from (1, 0, 0) to (0, 3, 0) the length is 2 and the turn 45 degrees, about (1.41,
    // 1.41, 0).
    return TurnDirection(from, to, between, between * t) * mag;
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent)
{
    // The normal comes first: the subtraction below removes the whole parallel part only if normal
    // has unit length.
    normal.Normalize();
    if (normal == zero()) normal = right();
    tangent = tangent - normal * Dot(normal, tangent);
    tangent.Normalize();
    if (tangent == zero()) tangent = AnyPerpendicular(normal);
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal)
{
    OrthoNormalize(normal, tangent);
    // Subtracting both parts at once is right because normal and tangent are already perpendicular
    // unit vectors.
    binormal = binormal - normal * Dot(normal, binormal) - tangent * Dot(tangent, binormal);
    binormal.Normalize();
    if (binormal == zero()) binormal = Cross(normal, tangent);
}

} // namespace engine
