/*
 * Checks small value types and collection helpers: random draws from a range, a cache that reports
 * changes, wrapped indices, list and map edits, and Roman numerals. The range tests draw many
 * times and judge all the results together, so they create a harness before drawing. The others
 * are plain calls with fixed answers, many of them at the limits of int or on empty input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/testing/Harness.h"
#include "game/core/CollectionExtensions.h"
#include "game/core/MinMax.h"
#include "game/core/Roman.h"
#include "game/core/TupleCache.h"

namespace {

using Vexmoor::MinMax;

// Repeats are dropped by the set, so the result shows which values can occur and not how often
// they do.
std::set<int> DrawInts(const MinMax& range, int draws)
{
    std::set<int> seen;
    for (int i = 0; i < draws; ++i)
        seen.insert(range.RandomInt());
    return seen;
}

TEST(MinMax, RandomIntDrawsEveryTruncatedValueBothEndsIncluded)
{
    engine::testing::Harness h;
    const struct
    {
        float min;
        float max;
        std::set<int> expected;
    } cases[] = {
        {2.0f, 2.0f, {2}},
        {-1.5f, 1.5f, {-1, 0, 1}},
        {1.7f, 3.9f, {1, 2, 3}},
        {0.0f, 0.99f, {0}},
    };
    // The ends are cut toward zero first: -1.5 .. 1.5 becomes -1 .. 1, and 0 .. 0.99 leaves
    // nothing but 0. With at most three possible values, 400 draws make it practically impossible
    // to miss one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.min);
        EXPECT_EQ(DrawInts(MinMax(c.min, c.max), 400), c.expected);
    }
}

TEST(MinMax, RandomIntRejectsBoundsThatAreNoIntegers)
{
    engine::testing::Harness h;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Either end can be at fault: NaN has no integer value, and 3e9 lies beyond the largest int,
    // 2147483647. Casting such a float to int would be undefined, so the check has to come first.
    for (const MinMax& range :
         {MinMax(nan, 1.0f), MinMax(0.0f, nan), MinMax(0.0f, 3e9f), MinMax(-3e9f, 0.0f)})
        EXPECT_THROW(range.RandomInt(), engine::ArgumentOutOfRangeException);
}

TEST(MinMax, RandomFloatStaysWithinTheStoredBounds)
{
    engine::testing::Harness h;
    MinMax range;
    range.Set(-2.0f, 0.5f);
    EXPECT_EQ(range.Min(), -2.0f);
    EXPECT_EQ(range.Max(), 0.5f);
    for (int i = 0; i < 200; ++i) {
        const float value = range.RandomFloat();
        EXPECT_GE(value, -2.0f);
        EXPECT_LE(value, 0.5f);
    }
}

TEST(MinMax, RandomFloatOfEqualEndsIsExactlyThatEndAndNoDrawLeavesItsRange)
{
    engine::testing::Harness h;
    // Blending two equal ends with a random weight can miss them by a rounding step, which is why
    // the comparison is exact. Misses are counted so that a failure is reported once per value.
    for (float x : {0.1f, 3.3f, -7.77f, 123.456f}) {
        const MinMax point(x, x);
        int off = 0;
        for (int i = 0; i < 300; ++i)
            off += point.RandomFloat() != x ? 1 : 0;
        EXPECT_EQ(off, 0) << x;
    }
    // Ranges a few rounding steps wide, in both orders.
    const float low = -0.2f, high = std::nextafter(std::nextafter(low, 0.0f), 0.0f);
    for (const MinMax& range :
         {MinMax(low, high), MinMax(high, low), MinMax(-7.77f, std::nextafter(-7.77f, 0.0f))}) {
        // The bounds are stored as given, and one of the ranges is reversed, so they are put in
        // order before comparing.
        const float lower = std::fmin(range.Min(), range.Max()), upper = std::fmax(range.Min(), range.Max());
        int outside = 0;
        for (int i = 0; i < 2000; ++i) {
            const float value = range.RandomFloat();
            outside += value < lower || value > upper ? 1 : 0;
        }
        EXPECT_EQ(outside, 0) << range.Min() << " .. " << range.Max();
    }
}

TEST(TupleCache, EvaluateStoresEveryChangedValueAndReportsAnyChange)
{
    Vexmoor::TupleCache<int, int, int> cache(1, 2, 3);
    // The first value is unchanged and the other two differ, which is enough for true. Repeating
    // the same values then gives false, because they were stored.
    EXPECT_TRUE(cache.Evaluate(1, 5, 7));
    EXPECT_EQ(cache.values(), std::make_tuple(1, 5, 7));
    EXPECT_FALSE(cache.Evaluate(1, 5, 7));
    // A first difference does not stop the later values from being stored.
    EXPECT_TRUE(cache.Evaluate(0, 5, 8));
    EXPECT_EQ(cache.values(), std::make_tuple(0, 5, 8));

    Vexmoor::TupleCache<float, bool, std::string, int> four(0.5f, false, "idle", 0);
    EXPECT_FALSE(four.Evaluate(0.5f, false, "idle", 0));
    EXPECT_TRUE(four.Evaluate(0.5f, false, "run", 0));
}

TEST(CollectionsExtensions, GetCircularIndexIsTheTrueModulo)
{
    const std::vector<int> five(5);
    const struct
    {
        int index;
        int expected;
    } cases[] = {{0, 0},
                 {4, 4},
                 {5, 0},
                 {6, 1},
                 {7, 2},
                 {-1, 4},
                 {-2, 3},
                 {-5, 0},
                 {-6, 4},
                 {-11, 4},
                 {std::numeric_limits<int>::min(), 2}};
    // The % operator of C++ keeps the sign of the dividend, so -1 % 5 is -1 and needs 5 added to
    // become 4. For the smallest int the remainder is -3, giving 2; negating that index first
    // would overflow.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(Vexmoor::CollectionsExtensions::GetCircularIndex(five, c.index), c.expected);
    }
    const std::vector<int> one(1);
    for (int index : {-7, -1, 0, 1, 9})
        EXPECT_EQ(Vexmoor::CollectionsExtensions::GetCircularIndex(one, index), 0);
}

TEST(CollectionsExtensions, GetCircularIndexOfAnEmptyCollectionIsAnArgumentError)
{
    const std::vector<int> none;
    // Without a check this would be a remainder by zero, which is undefined in C++ and not an
    // exception.
    EXPECT_THROW(Vexmoor::CollectionsExtensions::GetCircularIndex(none, 0), engine::ArgumentException);
    EXPECT_THROW(Vexmoor::CollectionsExtensions::GetCircularIndex(none, -1), engine::ArgumentException);
}

TEST(CollectionExtensions, ListAndDictionaryHelpers)
{
    const std::vector<int> values = {3, 1, 4, 1, 5};
    EXPECT_EQ(Vexmoor::ArrayEtensiones::IndexOf(values, 1), 1);
    EXPECT_EQ(Vexmoor::ArrayEtensiones::IndexOf(values, 9), -1);

    std::unordered_map<std::string, int> prices = {{"ak", 10}};
    // The existing key gets the new price, and the next call adds a key that was missing.
    Vexmoor::CollectionExtensions::AddOrReplace(prices, std::string("ak"), 12);
    Vexmoor::CollectionExtensions::AddOrReplace(prices, std::string("m4"), 20);
    EXPECT_EQ(prices, (std::unordered_map<std::string, int>{{"ak", 12}, {"m4", 20}}));

    std::vector<int> evens = {0};
    // Matches are appended behind what the list already holds, so the 0 stays in front.
    Vexmoor::ListExtensions::AddRangeIf(evens, values, [](int v) { return v % 2 == 0; });
    EXPECT_EQ(evens, (std::vector<int>{0, 4}));

    // Each element of the range removes only its first occurrence.
    std::vector<int> list = {1, 2, 1, 3, 1};
    // The first 1 leaves {2, 1, 3, 1}, the second leaves {2, 3, 1}, and 7 finds nothing to remove.
    Vexmoor::QuorvelListExtensions::RemoveRange(list, std::vector<int>{1, 1, 7});
    EXPECT_EQ(list, (std::vector<int>{2, 3, 1}));
}

TEST(Roman, WritesAndReadsNumerals)
{
    const struct
    {
        int number;
        const char* roman;
    } cases[] = {{1, "I"},   {4, "IV"},   {9, "IX"},         {14, "XIV"},      {40, "XL"},
                 {90, "XC"}, {400, "CD"}, {1994, "MCMXCIV"}, {2024, "MMXXIV"}, {3999, "MMMCMXCIX"}};
    // Each row is converted both ways. 1994 is M + CM + XC + IV, that is 1000 + 900 + 90 + 4, so
    // it covers three subtractive pairs at once.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roman);
        EXPECT_EQ(Vexmoor::Roman::To(c.number), c.roman);
        EXPECT_EQ(Vexmoor::Roman::From(c.roman), c.number);
    }
    // Zero has no numeral and is written as an empty text, which reads back as 0.
    EXPECT_EQ(Vexmoor::Roman::To(0), "");
    EXPECT_EQ(Vexmoor::Roman::From(""), 0);
}

TEST(Roman, FromRejectsACharacterThatIsNoRomanDigit)
{
    try {
        Vexmoor::Roman::From("XIQ");
        // FAIL leaves the test by returning, so the handler below does not catch it.
        FAIL() << "no exception";
    } catch (const engine::ArgumentException& e) {
        // The message has to quote the offending character, here the third one, after two valid
        // digits.
        EXPECT_NE(std::string(e.what()).find("'Q'"), std::string::npos) << e.what();
    }
}

} // namespace
