/*
 * Pins down the scalar helpers of Mathf: rounding, wrapping, angle arithmetic, interpolation,
 * comparison and powers of two. Many tests loop over a table of inputs and expected results, and
 * SCOPED_TRACE names the row that failed. The tests share no state, so they can run in any order.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

using engine::Mathf;

TEST(MathfRounding, HalvesGoToEven)
{
    struct Case
    {
        float input;
        int expected;
    };
    // Ties go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. The rows
    // 0.49999997f and 8388609.0f rule out adding 0.5 and flooring, because in float those sums
    // round up to 1 and 8388610.
    const Case cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {-0.5f, 0},
        {2.5f, 2},
        {-1.5f, -2},
        {-2.5f, -2},
        {3.5f, 4},
        {1.2f, 1},
        {-1.7f, -2},
        {0.49999997f, 0},
        {2.5000002f, 3},
        {-0.0f, 0},
        {8388609.0f, 8388609},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Mathf::RoundToInt(c.input), c.expected);
        // The comparison is by value, so a result of -0.0f still equals the expected 0.0f.
        EXPECT_EQ(Mathf::Round(c.input), static_cast<float>(c.expected));
    }
}

TEST(MathfRounding, FloorCeilAndSaturation)
{
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::FloorToInt(2.9999f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.0001f), 3);
    // Values beyond the range of int saturate and NaN becomes 0. A plain cast of such inputs is
    // undefined behaviour, so the range has to be handled before converting.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
    // Round stays in float, so infinity passes through instead of saturating.
    EXPECT_TRUE(std::isinf(Mathf::Round(Mathf::NegativeInfinity)));
}

// Row shared by the Repeat and PingPong tables. For Repeat, length is the period; for PingPong it
// is the turning point, half a period.
struct WrapCase
{
    float t;
    float length;
    float expected;
};

TEST(MathfWrapping, Repeat)
{
    // Negative t wraps upward: for -7.5 and length 5, floor(-1.5) is -2, and -7.5 + 10 = 2.5.
    const WrapCase cases[] = {
        {3.0f, 2.5f, 0.5f},  {-1.0f, 3.0f, 2.0f},    {7.0f, 7.0f, 0.0f},     {0.0f, 5.0f, 0.0f},
        {-7.5f, 5.0f, 2.5f}, {725.0f, 360.0f, 5.0f}, {-1e-7f, 360.0f, 0.0f},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Repeat(" << c.t << ", " << c.length << ")");
        const float r = Mathf::Repeat(c.t, c.length);
        EXPECT_NEAR(r, c.expected, 1e-5f);
        EXPECT_GE(r, 0.0f);
        // The upper end is strict. For t = -1e-7 the float sum with 360 rounds to 360 itself,
        // which is why that row expects 0.
        EXPECT_LT(r, c.length);
    }
}

TEST(MathfWrapping, PingPong)
{
    // The value climbs to length and falls back, so a period is 2 * length: 5.5 with length 2 is
    // 1.5 into the second period. Negative t mirrors, so -3 gives the same as 3.
    const WrapCase cases[] = {
        {0.0f, 2.0f, 0.0f}, {1.0f, 2.0f, 1.0f}, {2.0f, 2.0f, 2.0f},  {3.0f, 2.0f, 1.0f},
        {4.0f, 2.0f, 0.0f}, {5.5f, 2.0f, 1.5f}, {-1.0f, 2.0f, 1.0f}, {-3.0f, 2.0f, 1.0f},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "PingPong(" << c.t << ", " << c.length << ")");
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.expected, 1e-5f);
    }
}

TEST(MathfAngles, DeltaAngle)
{
    struct Case
    {
        float current;
        float target;
        float expected;
    };
    // The result lies in (-180, 180], so half a turn is +180 for a target of 180 and of -180
    // alike. From 350 to 10 the raw difference of -340 wraps to 20.
    const Case cases[] = {
        {0, 90, 90},    {0, 270, -90},  {350, 10, 20},    {10, 350, -20}, {0, 180, 180},
        {0, -180, 180}, {1080, 90, 90}, {-720, -725, -5}, {45, 45, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "DeltaAngle(" << c.current << ", " << c.target << ")");
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f);
    }
}

TEST(MathfAngles, LerpAngleAndMoveTowardsAngleTakeTheShortWay)
{
    struct Case
    {
        float a;
        float b;
        float t;
        float expected;
    };
    // The result is a + delta * t and is not wrapped into one turn: from 720 to 90 the delta is
    // 90, and half of it gives 765. t is clamped to 0..1 first.
    const Case cases[] = {
        {350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 270, 0.5f, -45},
        {0, 90, 2.0f, 90},    {0, 90, -1.0f, 0},  {720, 90, 0.5f, 765},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "LerpAngle(" << c.a << ", " << c.b << ", " << c.t << ")");
        EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, c.t), c.expected, 1e-4f);
    }
    // A partial step stays unwrapped, 350 + 15 = 365. Once the step covers the remaining 30
    // degrees, the target comes back as it was passed, 20 and not 380.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 20, 15), 365, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 20, 45), 20, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10, 300, 5), 5, 1e-4f);
}

TEST(MathfScalars, InterpolationAndMoveTowards)
{
    EXPECT_EQ(Mathf::Lerp(2, 4, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 9), 1.0f);
    // Reversed ends follow the same formula: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_EQ(Mathf::InverseLerp(4, 2, 3.5f), 0.25f);
    // Equal ends would divide by zero, so the result is fixed at 0.
    EXPECT_EQ(Mathf::InverseLerp(3, 3, 3), 0.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    // The step is a size without a sign; the direction comes from the target.
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    // t * t * (3 - 2 * t) at 0.25 is 0.0625 * 2.5 = 0.15625.
    EXPECT_NEAR(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f, 1e-6f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 2.0f), 10.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-0.5f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
}

TEST(MathfScalars, SignMinMaxAndApproximately)
{
    // Zero counts as positive.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3, 7, 2}), 7);
    // An empty list yields 0 instead of reading a first element that does not exist.
    EXPECT_EQ(Mathf::Min(std::initializer_list<int>{}), 0);
    EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    // The tolerance grows with the operands: 0.5 passes at one million, while 0.00001 at 1 does
    // not.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_NEAR(Mathf::Log(8.0f, 2.0f), 3.0f, 1e-6f);
    EXPECT_NEAR(Mathf::Rad2Deg * Mathf::PI, 180.0f, 1e-4f);
}

TEST(MathfPowersOfTwo, Table)
{
    struct Case
    {
        int value;
        bool isPower;
        int next;
        int closest;
    };
    // Ties for closest go up: 6 is 2 away from both 4 and 8 and gives 8. Zero and negative values
    // give 0. Past 1 << 30 the next power does not fit in an int, so the last row stays at 1 <<
    // 30, below its own input.
    const Case cases[] = {
        {-4, false, 0, 0},
        {0, false, 0, 0},
        {1, true, 1, 1},
        {2, true, 2, 2},
        {3, false, 4, 4},
        {5, false, 8, 4},
        {6, false, 8, 8},
        {7, false, 8, 8},
        {1024, true, 1024, 1024},
        {1100, false, 2048, 1024},
        {(1 << 30) + 1, false, 1 << 30, 1 << 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower);
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next);
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest);
    }
}

} // namespace
