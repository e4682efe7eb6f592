/*
 * Puts the generator into chosen states to force exact raw outputs, then checks how these map to
 * floats and integers at the edges of their ranges. Later tests cover seeding, saving and
 * replaying states, and the spread of random directions and points. The generator's state is
 * shared by all callers, so tests that draw from it set a state or a seed first.
 */
#include "engine/core/Random.h"

#include "engine/core/Exceptions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

using engine::Random;

// A state whose next raw output is exactly raw: with s0 = 0 the output is s3 ^ (s3 >> 19), which
// x ^ (x >> 19) inverts.
Random::State StateProducing(uint32_t raw)
{
    Random::State s;
    s.s0 = 0;
    // Nonzero so that raw 0, which makes s3 zero as well, does not give the all-zero state that
    // SetState rejects.
    s.s1 = 1;
    s.s2 = 1;
    // Applying the step twice gives back the input, because two shifts by 19 push all 32 bits out.
    s.s3 = raw ^ (raw >> 19);
    return s;
}

constexpr uint32_t RAW_EXTREMES[] = {0u, 0x007FFFFFu, 0xFFFFFFFFu, 0xFF800000u, 0x80000000u};

// Proves the helper that the range tests below rely on.
TEST(RandomRaw, StateProducingGivesTheRequestedOutput)
{
    for (uint32_t raw : RAW_EXTREMES) {
        Random::SetState(StateProducing(raw));
        EXPECT_EQ(Random::NextUInt(), raw);
    }
}

// The results fit the low 23 bits divided by 0x007FFFFF: 0xFF800000 has those bits clear and gives
// 0, while 0xFFFFFFFF has them all set and gives 1.
TEST(RandomRaw, UnitMappingReachesBothEnds)
{
    EXPECT_EQ(Random::ToUnitFloat(0u), 0.0f);
    EXPECT_EQ(Random::ToUnitFloat(0x007FFFFFu), 1.0f);
    EXPECT_EQ(Random::ToUnitFloat(0xFFFFFFFFu), 1.0f);
    EXPECT_EQ(Random::ToUnitFloat(0xFF800000u), 0.0f);
    EXPECT_LT(Random::ToUnitFloat(0x007FFFFEu), 1.0f);
    EXPECT_GT(Random::ToUnitFloat(1u), 0.0f);
}

TEST(RandomRange, FloatValuesIncludeBothEnds)
{
    struct Case
    {
        uint32_t raw;
        float value;
        float range;
    };
    // Range(0.1, 0.7): the ends must come out exactly, not just nearly.
    const Case cases[] = {{0u, 0.0f, 0.1f}, {0x007FFFFFu, 1.0f, 0.7f}, {0xFF800000u, 0.0f, 0.1f}};
    for (const Case& c : cases) {
        Random::SetState(StateProducing(c.raw));
        EXPECT_EQ(Random::value(), c.value);
        // Each draw moves the generator on, so the state is set again before the next one.
        Random::SetState(StateProducing(c.raw));
        EXPECT_EQ(Random::Range(0.1f, 0.7f), c.range);
        Random::SetState(StateProducing(c.raw));
        // A unit value of 0 gives the first argument and 1 gives the second, whichever is larger.
        EXPECT_EQ(Random::Range(0.7f, 0.1f), c.value == 0.0f ? 0.7f : 0.1f); // reversed bounds
    }
}

TEST(RandomRange, IntegerRangeNeverReachesMax)
{
    struct Case
    {
        uint32_t raw;
        int min;
        int max;
        int expected;
    };
    // Results fit min + raw * (max - min) / 2^32, rounded down: 0x80000000 is half of 2^32, so
    // Range(0, 10) gives 5, where a remainder would give 8. The INT_MIN to INT_MAX rows have a
    // span too large for an int. An empty or reversed range gives min.
    const Case cases[] = {
        {0u, 3, 7, 3},
        {0xFFFFFFFFu, 3, 7, 6},
        {0xFFFFFFFFu, -5, -4, -5},
        {0xFFFFFFFFu, INT_MIN, INT_MAX, INT_MAX - 1},
        {0u, INT_MIN, INT_MAX, INT_MIN},
        {0x80000000u, 0, 10, 5},
        {0xFFFFFFFFu, 5, 5, 5},
        {0xFFFFFFFFu, 5, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "raw " << c.raw << " Range(" << c.min << ", " << c.max << ")");
        Random::SetState(StateProducing(c.raw));
        EXPECT_EQ(Random::Range(c.min, c.max), c.expected);
    }

    Random::InitState(7);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 30000; ++i) {
        const int v = Random::Range(0, 3);
        // Must stop the test on failure, since v indexes counts next.
        ASSERT_TRUE(v >= 0 && v < 3) << v;
        ++counts[v];
    }
    for (int count : counts)
        EXPECT_NEAR(count, 10000, 500);
}

TEST(RandomState, SeedsAreDeterministicAndStatesReplay)
{
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 16; ++i)
            values.push_back(Random::value());
        return values;
    };
    Random::InitState(12345);
    const std::vector<float> first = draw();
    Random::InitState(12345);
    EXPECT_EQ(draw(), first);
    Random::InitState(12346);
    EXPECT_NE(draw(), first);

    Random::InitState(99);
    // One draw first, so the saved state lies inside a sequence and not right at a seed.
    Random::value();
    const Random::State saved = Random::state();
    const std::vector<float> afterSave = draw();
    Random::SetState(saved);
    EXPECT_EQ(draw(), afterSave);

    // Seed 0 is a valid seed, not the degenerate all-zero state.
    Random::InitState(0);
    const Random::State zeroSeeded = Random::state();
    EXPECT_FALSE(zeroSeeded.s0 == 0 && zeroSeeded.s1 == 0 && zeroSeeded.s2 == 0 && zeroSeeded.s3 == 0);
}

// An all-zero xorshift state would produce zeros forever. The throw must come before the current
// state is touched.
TEST(RandomState, AllZeroStateIsRejectedAndKeepsTheOldState)
{
    Random::InitState(5);
    const Random::State before = Random::state();
    EXPECT_THROW(Random::SetState(Random::State{}), engine::ArgumentException);
    const Random::State after = Random::state();
    EXPECT_EQ(after.s0, before.s0);
    EXPECT_EQ(after.s3, before.s3);
}

TEST(RandomGeometry, SpheresCirclesAndRotations)
{
    Random::InitState(2024);
    engine::Vector3 sum;
    for (int i = 0; i < 5000; ++i) {
        const engine::Vector3 on = Random::onUnitSphere();
        ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
        sum += on;
        ASSERT_LE(Random::insideUnitSphere().magnitude(), 1.0f + 1e-6f);
        ASSERT_LE(Random::insideUnitCircle().magnitude(), 1.0f + 1e-6f);
        const engine::Quaternion q = Random::rotation();
        // The dot product of a quaternion with itself is its squared length, so 1 means a unit
        // rotation.
        ASSERT_NEAR(engine::Quaternion::Dot(q, q), 1.0f, 1e-5f);
        const engine::Quaternion u = Random::rotationUniform();
        ASSERT_NEAR(engine::Quaternion::Dot(u, u), 1.0f, 1e-5f);
    }
    // Directions spread evenly: their mean is near the centre.
    EXPECT_LT((sum / 5000.0f).magnitude(), 0.05f);

    // Inside the sphere, half the points lie within radius 0.5^(1/3).
    int inner = 0;
    // Volume grows with the cube of the radius, so the halfway radius is about 0.794. Drawing the
    // radius evenly would put about 3970 points inside instead of 2500.
    for (int i = 0; i < 5000; ++i)
        inner += Random::insideUnitSphere().magnitude() < std::cbrt(0.5f) ? 1 : 0;
    EXPECT_NEAR(inner, 2500, 200);
}

} // namespace
