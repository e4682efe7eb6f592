/*
 * Draws numbers from one shared xorshift state and shapes them into ranges, points and rotations.
 * NextUInt is the only step that advances the state; the float helpers reach it through value(),
 * the integer Range directly. The number and order of draws in each method therefore decide what a
 * replayed seed yields, so changing either shifts all later results.
 */
#include "engine/core/Random.h"

#include "engine/core/Exceptions.h"
#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

namespace {

constexpr uint32_t UNIT_BITS_MASK = 0x007FFFFFu; // 23 bits: every value is exact in a float

constexpr Random::State SeededState(uint32_t seed)
{
    // Each word from the previous one by the Knuth multiplier; never all zero (s1 is odd when s0 is 0).
    Random::State s;
    s.s0 = seed;
    // Unsigned arithmetic wraps by design. Seed 0 gives s0 = 0, s1 = 1, s2 = 1812433254.
    s.s1 = s.s0 * 1812433253u + 1u;
    s.s2 = s.s1 * 1812433253u + 1u;
    s.s3 = s.s2 * 1812433253u + 1u;
    return s;
}

constinit Random::State s_state = SeededState(0);

} // namespace

void Random::InitState(uint32_t seed)
{
    s_state = SeededState(seed);
}

Random::State Random::state()
{
    return s_state;
}

void Random::SetState(const State& state)
{
    if (state.s0 == 0 && state.s1 == 0 && state.s2 == 0 && state.s3 == 0)
        throw ArgumentException("Random state must not be all zero: the generator would only return 0");
    s_state = state;
}

uint32_t Random::NextUInt()
{
    // xorshift128
    uint32_t t = s_state.s0;
    t ^= t << 11;
    t ^= t >> 8;
    s_state.s0 = s_state.s1;
    s_state.s1 = s_state.s2;
    s_state.s2 = s_state.s3;
    s_state.s3 = s_state.s3 ^ (s_state.s3 >> 19) ^ t;
    return s_state.s3;
}

float Random::ToUnitFloat(uint32_t raw)
{
    return static_cast<float>(raw & UNIT_BITS_MASK) / static_cast<float>(UNIT_BITS_MASK);
}

float Random::value()
{
    return ToUnitFloat(NextUInt());
}

float Random::Range(float min, float max)
{
    const float t = value();
    // Written so that t == 0 gives exactly min and t == 1 exactly max.
    return min * (1.0f - t) + max * t;
}

int Random::Range(int min, int max)
{
    // Returns before drawing, so an empty range leaves the sequence where it was.
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Scales the raw value by the span and keeps the high 32 bits, so offset stays below span. For
    // Range(-2, 3) the span is 5: raw 0x80000000 gives offset 2 and result 0, raw 0xFFFFFFFF gives
    // 4 and 2. The 64-bit types hold even the span from INT_MIN to INT_MAX.
    const uint64_t offset = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(offset));
}

Vector3 Random::onUnitSphere()
{
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 2.0f * Mathf::PI);
    // Slices of equal height on a sphere have equal area, so a uniform z needs no correction; r is
    // the radius of the circle at that height.
    const float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 Random::insideUnitSphere()
{
    const Vector3 direction = onUnitSphere();
    // Volume grows with the cube of the radius, so the cube root keeps points from crowding the
    // centre: a draw of 0.125 gives radius 0.5.
    return direction * std::cbrt(value());
}

Vector2 Random::insideUnitCircle()
{
    const float angle = Range(0.0f, 2.0f * Mathf::PI);
    // Area grows with the square of the radius, hence the square root: 0.25 gives 0.5.
    const float r = std::sqrt(value());
    return {r * std::cos(angle), r * std::sin(angle)};
}

Quaternion Random::rotation()
{
    return rotationUniform();
}

Quaternion Random::rotationUniform()
{
    // Uniform over the unit 3-sphere (Shoemake).
    const float u1 = value();
    const float a = Range(0.0f, 2.0f * Mathf::PI);
    const float b = Range(0.0f, 2.0f * Mathf::PI);
    const float s1 = std::sqrt(1.0f - u1);
    const float s2 = std::sqrt(u1);
    return Quaternion(s1 * std::sin(a), s1 * std::cos(a), s2 * std::sin(b), s2 * std::cos(b)).normalized();
}

} // namespace engine
