#pragma once

#include <cmath>

#include "engine/math/MathTolerances.h"
#include "engine/math/Mathf.h"
#include "engine/math/VectorOps.h"

// The out-of-line operations that the vector types share (their .cpp files forward here). V has the
// arithmetic operators of a vector, sqrMagnitude(), magnitude() and zero().
namespace engine::detail {

// Unit vector in the same direction; zero when the length is tolerance::NORMALIZE_LENGTH or less.
template <class V> V VectorNormalized(const V& v)
{
    const float mag = v.magnitude();
    if (mag > tolerance::NORMALIZE_LENGTH) return v / mag;
    return V::zero();
}

template <class V> float VectorDistance(const V& a, const V& b)
{
    return (a - b).magnitude();
}

template <class V> V VectorLerp(const V& a, const V& b, float t)
{
    return VectorLerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Unsigned angle in degrees, in [0, 180]; 0 when either vector is (nearly) zero.
template <class V> float VectorAngle(const V& from, const V& to)
{
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < tolerance::ANGLE_ZERO_LENGTH_PRODUCT) return 0.0f;
    const float cosine = Mathf::Clamp(VectorDot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

template <class V> V VectorMoveTowards(const V& current, const V& target, float maxDistanceDelta)
{
    const V toTarget = target - current;
    const float sqrDistance = toTarget.sqrMagnitude();
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

template <class V> V VectorClampMagnitude(const V& vector, float maxLength)
{
    const float sqrMag = vector.sqrMagnitude();
    if (sqrMag > maxLength * maxLength) return vector / std::sqrt(sqrMag) * maxLength;
    return vector;
}

// A critically damped spring towards the target that never overshoots it.
template <class V>
V VectorSmoothDamp(const V& current, const V& target, V& currentVelocity, float smoothTime, float maxSpeed,
                   float deltaTime)
{
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(tolerance::SMOOTH_TIME_MIN, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const V originalTarget = target;
    const V change = VectorClampMagnitude(current - target, maxSpeed * smoothTime);
    const V clampedTarget = current - change;
    const V temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    V output = clampedTarget + (change + temp) * decay;
    // Never overshoot the real target.
    if (VectorDot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = V::zero();
    }
    return output;
}

} // namespace engine::detail
