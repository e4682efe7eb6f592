/*
 * Checks a seeded random number component against fixed reference values and against the limits of
 * its ranges. Setting the seed restarts the sequence, so components with equal seeds give equal
 * draws, and the tests compare components or replay a sequence on that basis. Upper bounds are
 * exclusive for integers and floats alike.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/testing/Harness.h"
#include "game/core/RandomController.h"

namespace {

using Vexmoor::RandomController;

class RandomControllerTest : public ::testing::Test
{
protected:
    RandomController* Make(std::uint32_t seed)
    {
        auto* random = engine::GameObject::Create("zombie")->AddComponent<RandomController>();
        random->SetSeed(seed);
        return random;
    }

    engine::testing::Harness h;
};

TEST_F(RandomControllerTest, DrawsFollowTheXorshiftSequenceOfTheSeed)
{
    // Reference values of xorshift32 (13, 17, 5) seeded with 12345: the state after seeding is
    // 3336926330, then 1697253807, 2816511904, 1955480042.
    EXPECT_EQ(RandomController::Next(1u), 270369u);
    // A draw scales the 32-bit state onto the range: 3336926330 / 2^32 is about 0.777, giving 77
    // in 0..100 and -50 + 77 = 27 in -50..50. The state left by seeding is used for the first
    // draw, before the generator advances.
    const struct
    {
        std::int32_t min, max;
        std::int32_t expected[4];
    } integers[] = {
        {0, 100, {77, 39, 65, 45}},
        {-50, 50, {27, -11, 15, -5}},
    };
    for (const auto& c : integers) {
        RandomController* random = Make(12345);
        for (std::int32_t expected : c.expected)
            EXPECT_EQ(random->Range(c.min, c.max), expected) << c.min << ".." << c.max;
    }
    RandomController* random = Make(12345);
    // The same fractions on a float range: 2 + 8 * 0.77694 = 8.2155.
    for (float expected : {8.2155094f, 5.1613808f, 7.2461615f, 5.6423645f})
        EXPECT_FLOAT_EQ(random->Range(2.0f, 10.0f), expected);
}

TEST_F(RandomControllerTest, CreationSeedsFromTheStoredSeed)
{
    RandomController* original = Make(12345);
    // SetSeed is not called on the copy, so its draws match just because creation seeds the
    // generator from the copied field.
    RandomController* copy = engine::Instantiate(*original);
    ASSERT_EQ(copy->seed(), 12345u);
    for (std::int32_t expected : {77, 39, 65, 45})
        EXPECT_EQ(copy->Range(0, 100), expected);
}

TEST_F(RandomControllerTest, EmptyAndUnitRangesGiveTheLowerBound)
{
    RandomController* random = Make(99);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(random->Range(5, 5), 5);
        ASSERT_EQ(random->Range(0, 1), 0);
        ASSERT_EQ(random->Range(-3.0f, -3.0f), -3.0f);
    }
}

TEST_F(RandomControllerTest, DrawsStayInsideTheirRanges)
{
    RandomController* random = Make(7);
    constexpr std::int32_t LOWEST = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t HIGHEST = std::numeric_limits<std::int32_t>::max();
    bool sawNegative = false;
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 4294967295, which does not fit a signed 32-bit integer;
        // computing it as one would overflow.
        const std::int32_t wide = random->Range(LOWEST, HIGHEST);
        ASSERT_LT(wide, HIGHEST);
        sawNegative = sawNegative || wide < 0;
        const std::int32_t small = random->Range(-2, 3);
        ASSERT_GE(small, -2);
        ASSERT_LT(small, 3);
        const float f = random->Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LT(f, 2.0f);
    }
    // Guards against a wide draw that stays in range yet never reaches the negative half.
    EXPECT_TRUE(sawNegative);
}

TEST_F(RandomControllerTest, ASeedOfZeroIsReplacedSoTheGeneratorMoves)
{
    RandomController* zero = Make(0);
    // Xorshift maps a state of 0 to 0 and would stay there for good. The generator starts from
    // this constant instead, while seed() still reports the 0 that was set.
    RandomController* replacement = Make(RandomController::ZERO_SEED_REPLACEMENT);
    EXPECT_EQ(zero->seed(), 0u);
    bool moved = false;
    for (int i = 0; i < 10; ++i) {
        const std::int32_t drawn = zero->Range(0, 1000);
        EXPECT_EQ(drawn, replacement->Range(0, 1000));
        moved = moved || drawn != 0;
    }
    // Without this, two generators that both gave nothing but 0 would pass the comparison.
    EXPECT_TRUE(moved);
}

TEST_F(RandomControllerTest, EditorResetDrawsASignedSeedFromTheGlobalGenerator)
{
    RandomController* random = Make(12345);
    const engine::Random::State before = engine::Random::state();
    random->OnEditorReset();
    // Rewinds the global generator so that the next line repeats the very draw the reset made. The
    // cast keeps the bits, so a drawn -1 is stored as 4294967295.
    engine::Random::SetState(before);
    const std::int32_t expected = engine::Random::Range(std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(random->seed(), static_cast<std::uint32_t>(expected));
}

} // namespace
