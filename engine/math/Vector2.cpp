/*
 * Holds the Vector2 operations that are not constexpr, passing them to shared helpers in detail.
 * SignedAngle alone adds arithmetic of its own, taking the size from Angle and the sign from a 2D
 * cross product.
 */
#include "engine/math/Vector2.h"

#include "engine/math/Mathf.h"
#include "engine/math/VectorAlgorithms.h"

namespace engine {

Vector2 Vector2::normalized() const
{
    return detail::VectorNormalized(*this);
}

float& Vector2::operator[](int index)
{
    // The helper turns the index into a pointer to member, so the returned reference writes
    // straight into this vector.
    return this->*detail::VectorComponent<Vector2>(index, "Vector2");
}

float Vector2::operator[](int index) const
{
    return this->*detail::VectorComponent<Vector2>(index, "Vector2");
}

float Vector2::Angle(const Vector2& from, const Vector2& to)
{
    return detail::VectorAngle(from, to);
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to)
{
    const float unsignedAngle = Angle(from, to);
    // The cross product is positive when to lies counter-clockwise of from: right to up gives 1
    // and +90, up to right gives -1 and -90.
    return unsignedAngle * Mathf::Sign(from.x * to.y - from.y * to.x);
}

float Vector2::Distance(const Vector2& a, const Vector2& b)
{
    return detail::VectorDistance(a, b);
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t)
{
    return detail::VectorLerp(a, b, t);
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta)
{
    return detail::VectorMoveTowards(current, target, maxDistanceDelta);
}

Vector2 Vector2::ClampMagnitude(const Vector2& vector, float maxLength)
{
    return detail::VectorClampMagnitude(vector, maxLength);
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime)
{
    // currentVelocity is the caller's own variable, passed on by reference, so each smoothed value
    // needs its own, kept between calls.
    return detail::VectorSmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

} // namespace engine
