/*
 * Implements the scalar helpers that need more than one expression: angle and range wrapping,
 * stepping and smoothing, list minima and maxima, rounding, and powers of two. The angle functions
 * reduce a difference with Repeat and then fold it to the shorter way round. The conversions to
 * int all end in SaturateToInt. No state is kept here; SmoothDamp carries its velocity in the
 * caller's variable.
 */
#include "engine/math/Mathf.h"

#include "engine/math/MathTolerances.h"

#include <climits>

namespace engine {

namespace {

// Works in double because INT_MAX has no exact float form. NaN is tested first, since it would
// fail both range checks and reach a cast that is undefined for it.
int SaturateToInt(double value)
{
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}

// Nearest integer, halves to even, independent of the floating-point rounding mode.
double RoundHalfToEven(double value)
{
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction < 0.5) return lower;
    if (fraction > 0.5) return lower + 1.0;
    // For -2.5, lower is -3, which is odd, so the result is -2.
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

} // namespace

float Mathf::LerpAngle(float a, float b, float t)
{
    // From 350 to 10 the difference -340 wraps to 20, so t = 0.5 gives 360; the result is not
    // wrapped back.
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

float Mathf::InverseLerp(float a, float b, float value)
{
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

// Returns target itself once it is within reach, so repeated steps arrive exactly. A negative
// maxDelta moves away from target.
float Mathf::MoveTowards(float current, float target, float maxDelta)
{
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta)
{
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target)
{
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::Repeat(float t, float length)
{
    // Floor rather than truncation keeps negative input in range: -10 with length 360 gives 350.
    const float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on length for tiny negative t; the range is half-open.
    if (r >= length) return 0.0f;
    return Clamp(r, 0.0f, length);
}

float Mathf::PingPong(float t, float length)
{
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 stays 4 in the doubled period and folds back to 2.
    return length - std::fabs(t - length);
}

bool Mathf::Approximately(float a, float b)
{
    // The comparison is strict, so the floor is what lets two zeros count as equal.
    return std::fabs(b - a) < Max(tolerance::APPROXIMATELY_RELATIVE * Max(std::fabs(a), std::fabs(b)),
                                  Epsilon * tolerance::APPROXIMATELY_EPSILONS);
}

float Mathf::SmoothStep(float from, float to, float t)
{
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime)
{
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(tolerance::SMOOTH_TIME_MIN, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) without calling it; at x = 1 it gives about 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance still to cover is what caps the speed. The target is then moved to
    // match, which is why the real one was saved above.
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the real target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

float Mathf::Min(std::initializer_list<float> values)
{
    if (values.size() == 0) return 0.0f;
    float result = *values.begin();
    for (float v : values)
        result = v < result ? v : result;
    return result;
}

int Mathf::Min(std::initializer_list<int> values)
{
    if (values.size() == 0) return 0;
    int result = *values.begin();
    for (int v : values)
        result = v < result ? v : result;
    return result;
}

float Mathf::Max(std::initializer_list<float> values)
{
    if (values.size() == 0) return 0.0f;
    float result = *values.begin();
    for (float v : values)
        result = v > result ? v : result;
    return result;
}

int Mathf::Max(std::initializer_list<int> values)
{
    if (values.size() == 0) return 0;
    int result = *values.begin();
    for (int v : values)
        result = v > result ? v : result;
    return result;
}

float Mathf::Round(float f)
{
    if (!std::isfinite(f)) return f;
    return static_cast<float>(RoundHalfToEven(f));
}

int Mathf::FloorToInt(float f)
{
    return SaturateToInt(std::floor(static_cast<double>(f)));
}

int Mathf::CeilToInt(float f)
{
    return SaturateToInt(std::ceil(static_cast<double>(f)));
}

int Mathf::RoundToInt(float f)
{
    if (!std::isfinite(f)) return SaturateToInt(f);
    return SaturateToInt(RoundHalfToEven(f));
}

int Mathf::NextPowerOfTwo(int value)
{
    if (value <= 0) return 0;
    if (value > (1 << 30)) return 1 << 30; // the largest power of two an int holds
    // Subtracting 1 first keeps exact powers unchanged. The shifts then copy the top bit into
    // every lower one: 9 becomes 8, then 15, and the final + 1 gives 16.
    unsigned v = static_cast<unsigned>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

int Mathf::ClosestPowerOfTwo(int value)
{
    if (value <= 0) return 0;
    const int next = NextPowerOfTwo(value);
    if (next < value) return next; // value is above the largest int power of two
    const int previous = next >> 1;
    // For 5 the distances are 1 and 3, giving 4; for 6 both are 2, giving 8. The check on previous
    // matters for value 1, where next >> 1 is 0.
    if (previous > 0 && value - previous < next - value) return previous;
    return next;
}

} // namespace engine
