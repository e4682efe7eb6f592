/*
 * Checks the game's maths helpers: containment and angle tests, nearest and farthest searches,
 * weighted random choice, a cubic curve and random colours. Plain calculations are run from tables
 * of inputs and expected values, many of them on a boundary, where a strict and a loose comparison
 * differ. The random tests avoid depending on luck: they count many draws, allow only one possible
 * answer, or set the generator's state so that the draw is known. Scripts, scene objects and
 * random draws need a harness, which is declared first.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/Instantiate.h"
#include "engine/testing/Harness.h"
#include "game/core/Bezier.h"
#include "game/core/FColorUtility.h"
#include "game/core/FMath.h"
#include "game/core/Script.h"

namespace {

using engine::Vector3;
using Vexmoor::FMath;

TEST(FMath, ContainmentTests)
{
    // Off the origin on purpose, so a helper that forgot to subtract the centre would give wrong
    // answers.
    const Vector3 center(1.0f, 0.0f, 1.0f);
    // The results are worked out while the table is built, and the loop below only compares them.
    // Boundaries differ between helpers: discs, rings and spheres leave out their edge, while the
    // ellipsoid and the range include it.
    const struct
    {
        const char* name;
        // Discs use only x and z, so a point 9 above but 0.5 beside is inside. A point at zero
        // flat distance counts as outside, even for a full disc. For the ring from 1 to 2, x = 2.5
        // is 1.5 from the centre and lies in the band.
        bool result;
        bool expected;
    } cases[] = {
        {"disc: the centre itself", FMath::DiscContain(center, center, 1.0f), false},
        {"disc: straight above the centre", FMath::DiscContain({1.0f, 5.0f, 1.0f}, center, 1.0f), false},
        {"disc: 0.5 beside", FMath::DiscContain({1.5f, 0.0f, 1.0f}, center, 1.0f), true},
        {"disc: high but beside", FMath::DiscContain({1.5f, 9.0f, 1.0f}, center, 1.0f), true},
        {"disc: on the rim", FMath::DiscContain({2.0f, 0.0f, 1.0f}, center, 1.0f), false},
        {"ring: inside the hole", FMath::DiscContain({1.5f, 0.0f, 1.0f}, center, 1.0f, 2.0f), false},
        {"ring: in the band", FMath::DiscContain({2.5f, 0.0f, 1.0f}, center, 1.0f, 2.0f), true},
        {"ring: on the inner rim", FMath::DiscContain({2.0f, 0.0f, 1.0f}, center, 1.0f, 2.0f), false},
        {"discs: apart", FMath::DiscIntersect({0, 0, 0}, 1.0f, {3.0f, 7.0f, 0.0f}, 1.0f), false},
        {"discs: touching", FMath::DiscIntersect({0, 0, 0}, 1.0f, {2.0f, 7.0f, 0.0f}, 1.0f), false},
        {"discs: overlapping, heights ignored",
         FMath::DiscIntersect({0, 0, 0}, 1.0f, {1.9f, 7.0f, 0.0f}, 1.0f), true},
        {"sphere: strictly inside", FMath::Sphere(Vector3(0.0f, 0.9f, 0.0f), Vector3::zero(), 1.0f), true},
        {"sphere: on the surface", FMath::Sphere(Vector3(0.0f, 1.0f, 0.0f), Vector3::zero(), 1.0f), false},
        {"sphere 2D", FMath::Sphere(engine::Vector2(0.5f, 0.5f), engine::Vector2(0.0f, 0.0f), 1.0f), true},
        {"ellipsoid: on the surface",
         FMath::IsElipsoideContain(Vector3::zero(), {2.0f, 1.0f, 1.0f}, {2.0f, 0.0f, 0.0f}), true},
        {"ellipsoid: outside",
         FMath::IsElipsoideContain(Vector3::zero(), {2.0f, 1.0f, 1.0f}, {0.0f, 1.1f, 0.0f}), false},
        {"segment: an end inside",
         FMath::IsLineIntersecCircle({-5, 0, 0}, {0.5f, 0, 0}, Vector3::zero(), 1.0f), true},
        {"segment: passing through, ends outside",
         FMath::IsLineIntersecCircle({-5, 0, 0}, {5, 0, 0}, Vector3::zero(), 1.0f), false},
        {"same direction: perpendicular", FMath::IsSameDirection({1, 0, 0}, {0, 1, 0}), true},
        {"same direction: opposed", FMath::IsSameDirection({1, 0, 0}, {-1, 0.1f, 0}), false},
        {"contain: on the bound", FMath::Contain(Vexmoor::MinMax(1.0f, 2.0f), 2.0f), true},
        {"contain: integers", FMath::Contain(1, 3, 4), false},
    };
    // The segment rows show that only the ends are tested: a segment from -5 to 5 crosses the
    // circle and still answers false. For directions, a dot product of zero counts as the same
    // direction, so perpendicular vectors pass.
    for (const auto& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name;
}

TEST(FMath, AngleWrapping)
{
    const struct
    {
        float angle;
        // Results lie from 0 up to but not including 360: a full turn becomes 0, and -370 becomes
        // 350 after adding 720.
        float wrapped;
    } wraps[] = {{370.0f, 10.0f}, {-10.0f, 350.0f}, {720.0f, 0.0f},
                 {360.0f, 0.0f},  {0.0f, 0.0f},     {-370.0f, 350.0f}};
    for (const auto& c : wraps)
        EXPECT_NEAR(FMath::ClamAngle(c.angle), c.wrapped, 1e-4f) << c.angle;

    // A whole turn is taken off before the limits apply: -400 becomes -40, which is in range.
    // Clamping first would give -90.
    EXPECT_FLOAT_EQ(FMath::ClampAngle(-400.0f, -90.0f, 90.0f), -40.0f);
    EXPECT_FLOAT_EQ(FMath::ClampAngle(400.0f, -90.0f, 90.0f), 40.0f);
    // 120 is within one turn, so nothing is removed and the upper limit cuts it to 90.
    EXPECT_FLOAT_EQ(FMath::ClampAngle(120.0f, -90.0f, 90.0f), 90.0f);
}

TEST(FMath, RangesAndExtremes)
{
    const Vexmoor::MinMax range(2.0f, 4.0f);
    EXPECT_FLOAT_EQ(FMath::Clamp(5.0f, range), 4.0f);
    EXPECT_FLOAT_EQ(FMath::Clamp(1.0f, range), 2.0f);
    EXPECT_FLOAT_EQ(FMath::InverseLerp(range, 3.0f), 0.5f);
    // 9 lies past the end of the range, so the fraction is held at 1 and does not run on to 3.5.
    EXPECT_FLOAT_EQ(FMath::InverseLerp(range, 9.0f), 1.0f);
    // A range of no width would mean dividing by zero; the answer is 0 instead.
    EXPECT_FLOAT_EQ(FMath::InverseLerp(Vexmoor::MinMax(3.0f, 3.0f), 3.0f), 0.0f);
    EXPECT_EQ(FMath::Max(1, 7, 3), 7);
    EXPECT_EQ(FMath::Min(4.0f, -1.0f, 3.0f, 0.5f), -1.0f);
    // One bad component is enough to make the whole vector count as NaN.
    EXPECT_TRUE(FMath::IsNaN(Vector3(0.0f, std::nanf(""), 0.0f)));
    EXPECT_TRUE(FMath::IsNotNaN(engine::Vector2(1.0f, 2.0f)));
}

class Walker : public Vexmoor::Script
{
};

class ClosestTest : public ::testing::Test
{
protected:
    engine::Transform* At(const char* name, Vector3 position)
    {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform()->SetPosition(position);
        return object->transform();
    }

    engine::testing::Harness h;
};

TEST_F(ClosestTest, TransformsNearestAndFarthestWithTiesKeepingTheEarlier)
{
    // The distances from the origin are 2, 2, 1 and 5, so c is nearest and d farthest; a and b
    // tie, which the second half uses.
    std::vector<engine::Transform*> transforms = {At("a", {2, 0, 0}), At("b", {0, 0, -2}), At("c", {1, 0, 0}),
                                                  At("d", {0, 0, 5})};
    engine::Transform* result = nullptr;
    EXPECT_TRUE(FMath::GetClosestTransform(transforms, Vector3::zero(), result));
    EXPECT_EQ(result->name(), "c");
    EXPECT_TRUE(FMath::GetFurthestTransform(transforms, Vector3::zero(), result));
    EXPECT_EQ(result->name(), "d");

    // a and b are both 2 from the origin: the earlier one wins either way.
    const std::vector<engine::Transform*> tied = {transforms[1], transforms[0]};
    EXPECT_TRUE(FMath::GetClosestTransform(tied, Vector3::zero(), result));
    EXPECT_EQ(result->name(), "b");
    EXPECT_TRUE(FMath::GetFurthestTransform(tied, Vector3::zero(), result));
    EXPECT_EQ(result->name(), "b");
}

TEST_F(ClosestTest, EmptyCollectionGivesNoResult)
{
    const std::vector<engine::Transform*> none;
    // The result starts with a real pointer to show that a failed search clears it and does not
    // leave an old answer behind.
    engine::Transform* result = At("stale", Vector3::zero());
    EXPECT_FALSE(FMath::GetClosestTransform(none, Vector3::zero(), result));
    EXPECT_EQ(result, nullptr);
    EXPECT_FALSE(FMath::GetFurthestTransform(none, Vector3::zero(), result));
}

TEST_F(ClosestTest, ScriptsThatAreInactiveDisabledOrGoneAreSkipped)
{
    auto make = [&](const char* name, Vector3 position) {
        Walker* walker = At(name, position)->gameObject()->AddComponent<Walker>();
        return walker;
    };
    // The three scripts to be skipped stand closer than the valid near one, so failing to skip any
    // of them would change the nearest result.
    Walker* inactive = make("inactive", {0.1f, 0, 0});
    Walker* disabled = make("disabled", {0.2f, 0, 0});
    Walker* gone = make("gone", {0.3f, 0, 0});
    Walker* near = make("near", {1, 0, 0});
    Walker* far = make("far", {9, 0, 0});
    inactive->gameObject()->SetActive(false);
    disabled->SetEnabled(false);
    // The list is filled while all five are alive, so gone becomes a dead reference inside it. The
    // far script comes before the near one, so taking the first valid entry would not pass as
    // nearest.
    std::vector<engine::Ref<Vexmoor::IScript>> scripts = {inactive, disabled, gone, far, near};
    engine::DestroyImmediate(gone->gameObject());

    engine::Transform* result = nullptr;
    EXPECT_TRUE(FMath::GetClosestTransform(scripts, Vector3::zero(), result));
    EXPECT_EQ(result, near->transform());
    EXPECT_TRUE(FMath::GetFurthestTransform(scripts, Vector3::zero(), result));
    EXPECT_EQ(result, far->transform());

    // With these two out as well, each entry is disabled, inactive or gone, and the search reports
    // failure as it does for an empty list.
    far->SetEnabled(false);
    near->gameObject()->SetActive(false);
    EXPECT_FALSE(FMath::GetClosestTransform(scripts, Vector3::zero(), result));
}

struct Rated : Vexmoor::IRate
{
    Rated(float r, bool on) : rate(r), enabled(on) {}
    void EnableRate() override { enabled = true; }
    void DisableRate() override { enabled = false; }
    bool IsRateEnabled() const override { return enabled; }
    // The rate is reported even while disabled, so it is up to the choosing code to ask
    // IsRateEnabled; the filtered form of the choice does not, as a later test shows.
    float GetRate() const override { return rate; }
    float rate;
    bool enabled;
};

// A generator state whose next value() is exactly 1, so a draw over [0, total] lands on the total.
engine::Random::State StateDrawingOne()
{
    // With s0 = 0 the next output is s3 ^ (s3 >> 19); this s3 makes its low 23 bits all ones.
    return engine::Random::State{0u, 1u, 1u, 0x007FFFF0u};
}

TEST(FMathRandom, WeightedChoiceFollowsTheRatesAndCountsDisabledItems)
{
    engine::testing::Harness h;
    std::vector<Rated> items = {{1.0f, true}, {5.0f, false}, {3.0f, true}};
    int counts[3] = {0, 0, 0};
    // Rates of 1 and 3 should give about 1000 and 3000 picks out of 4000, a ratio of 3; the
    // tolerance of 0.4 leaves room for chance.
    for (int i = 0; i < 4000; ++i) {
        int index = -1;
        const Rated* chosen = FMath::Random(index, items);
        ASSERT_NE(chosen, nullptr);
        // The index is a position in the full list. The disabled item still takes up place 1, so
        // the third item is reported as 2, not 1.
        ASSERT_EQ(chosen, &items[static_cast<std::size_t>(index)]);
        ++counts[index];
    }
    EXPECT_EQ(counts[1], 0);
    EXPECT_NEAR(static_cast<double>(counts[2]) / counts[0], 3.0, 0.4);
}

TEST(FMathRandom, NoEnabledPositiveRateChoosesNothingAndKeepsTheIndex)
{
    engine::testing::Harness h;
    std::vector<Rated> disabled = {{1.0f, false}, {2.0f, false}};
    std::vector<Rated> zero = {{0.0f, true}, {0.0f, true}};
    std::vector<Rated> empty;
    for (std::vector<Rated>* items : {&disabled, &zero, &empty}) {
        // 42 is no valid position in these lists, so any write to the index would show. Callers
        // must test the returned pointer, since the index says nothing about failure.
        int index = 42;
        EXPECT_EQ(FMath::Random(index, *items), nullptr);
        EXPECT_EQ(index, 42);
    }
}

TEST(FMathRandom, DrawOnTheTotalPicksTheLastEnabledPositiveItem)
{
    engine::testing::Harness h;
    // This first use only proves that the state really draws 1. Each draw moves the generator on,
    // so the state is set again before each choice below.
    engine::Random::SetState(StateDrawingOne());
    ASSERT_EQ(engine::Random::value(), 1.0f);

    Rated first(1.0f, true);
    Rated last(3.0f, true);
    Rated off(4.0f, false);
    Rated empty(0.0f, true);
    // The enabled rates add up to 4, and a draw of 1 lands exactly on that total. A strict
    // comparison against the running sum would match nothing there, and taking the end of the list
    // would return a disabled or zero-rate item; the right answer is last, at index 1.
    std::vector<Rated*> items = {&first, &last, &off, &empty};
    engine::Random::SetState(StateDrawingOne());
    int index = -1;
    EXPECT_EQ(FMath::Random(index, items), &last);
    EXPECT_EQ(index, 1);

    engine::Random::SetState(StateDrawingOne());
    EXPECT_EQ(FMath::Random(items), &last);
}

TEST(FMathRandom, FilteredChoiceFallsBackToTheFirstItem)
{
    engine::testing::Harness h;
    // The filter accepts the second and third items, whose rates sum to 0, so no weighted pick is
    // possible. The first item comes back although its rate of 5 was rejected, so callers of this
    // form cannot assume that the result passed the filter.
    std::vector<Rated> items = {{5.0f, true}, {0.0f, true}, {0.0f, false}};
    // The accepted items all have rate 0: the first item, although rejected.
    const auto acceptsZero = [](const Rated& r) { return r.rate == 0.0f; };
    EXPECT_EQ(FMath::Random(acceptsZero, items), &items[0]);

    // Disabled rates count in this form; with no predicate every item does.
    std::vector<Rated> disabledOnly = {{0.0f, true}, {2.0f, false}};
    // A fixed seed makes the draws repeatable. The second item holds the whole weight of 2, and
    // being disabled does not rule it out here.
    engine::Random::InitState(3);
    EXPECT_EQ(FMath::Random(nullptr, disabledOnly), &disabledOnly[1]);
    // An empty std::function is a different argument type from a bare nullptr but must behave the
    // same; calling it would throw.
    const std::function<bool(const Rated&)> none;
    EXPECT_EQ(FMath::Random(none, disabledOnly), &disabledOnly[1]);

    std::vector<Rated> empty;
    // The fallback needs a first item, so an empty list gives null.
    EXPECT_EQ(FMath::Random(nullptr, empty), nullptr);
}

// An engine object with a rate, held in lists by Ref.
class RatedPoint : public engine::Behaviour, public Vexmoor::IRate
{
public:
    void EnableRate() override { enabled = true; }
    void DisableRate() override { enabled = false; }
    bool IsRateEnabled() const override { return enabled; }
    float GetRate() const override { return rate; }
    float rate = 0.0f;
    bool enabled = true;
};

TEST(FMathRandom, TheChoiceTakesValuesPointersAndReferencesConstOrNot)
{
    engine::testing::Harness h;
    // Only the middle item can be chosen, whatever the draw.
    std::vector<Rated> values = {{5.0f, false}, {2.0f, true}, {0.0f, true}};
    // The same items seen as const, to make sure that the choice compiles and answers alike
    // without write access.
    const std::vector<Rated>& constValues = values;
    std::vector<Rated*> pointers = {&values[0], &values[1], &values[2]};
    std::vector<const Rated*> constPointers = {&values[0], &values[1], &values[2]};
    std::vector<engine::Ref<RatedPoint>> refs;
    for (const Rated& value : values) {
        auto* point = engine::GameObject::Create("point")->AddComponent<RatedPoint>();
        // Rates and flags are copied from the plain values, so the middle entry is the only
        // possible choice in this list too.
        point->rate = value.rate;
        point->enabled = value.enabled;
        refs.emplace_back(point);
    }
    const std::vector<engine::Ref<RatedPoint>>& constRefs = refs;

    for (int draw = 0; draw < 20; ++draw) {
        // Starts at an invalid position each round; both calls that take it must then leave it at
        // 1.
        int index = -1;
        EXPECT_EQ(FMath::Random(index, values), &values[1]);
        EXPECT_EQ(FMath::Random(constValues), &values[1]);
        EXPECT_EQ(FMath::Random(pointers), &values[1]);
        EXPECT_EQ(FMath::Random(constPointers), &values[1]);
        EXPECT_EQ(FMath::Random(index, refs), refs[1].get());
        EXPECT_EQ(FMath::Random(constRefs), refs[1].get());
        EXPECT_EQ(index, 1);
        // This form counts disabled rates, so without the filter the first item, with its 5, could
        // be chosen. The lambda is generic because the two lists hold different item types.
        const auto enabledOnly = [](const auto& item) { return item.IsRateEnabled(); };
        EXPECT_EQ(FMath::Random(enabledOnly, refs), refs[1].get());
        EXPECT_EQ(FMath::Random(enabledOnly, constPointers), &values[1]);
    }

    // A destroyed entry is skipped but keeps its place in the count.
    engine::DestroyImmediate(refs[0]->gameObject());
    // Giving the last entry a rate leaves two live choices, with weights 2 and 1, so the checks
    // below accept either one.
    refs[2]->rate = 1.0f;
    int index = -1;
    const RatedPoint* chosen = FMath::Random(index, refs);
    ASSERT_NE(chosen, nullptr);
    // If the destroyed entry were dropped from the count, the index would be one too low and would
    // no longer lead to the chosen object.
    EXPECT_EQ(chosen, refs[static_cast<std::size_t>(index)].get());
    EXPECT_GE(index, 1);
}

TEST(Bezier, EvaluatesTheCubicOverFourPoints)
{
    // The first point is a decoy: evaluation starts at index 1 and uses the four points from
    // there, so the 9s must not appear in any result.
    const Vexmoor::Bezier curve({{9, 9, 9}, {0, 0, 0}, {0, 8, 0}, {8, 8, 0}, {8, 0, 0}});
    // At the halfway point the cubic weights are 0.125, 0.375, 0.375 and 0.125. The first of the
    // four points is the origin, so its term is left out of the sum.
    EXPECT_EQ(curve.Evaluate(0.5f, 1),
              Vector3(0.0f, 8.0f, 0.0f) * 0.375f + Vector3(8, 8, 0) * 0.375f + Vector3(8, 0, 0) * 0.125f);
    // Parameters outside 0 to 1 are held at the ends of the curve and not extended beyond them.
    EXPECT_EQ(curve.Evaluate(-1.0f, 1), Vector3(0, 0, 0));
    EXPECT_EQ(curve.Evaluate(2.0f, 1), Vector3(8, 0, 0));
    // Starting at 2 would need points 2 to 5, but the last index is 4.
    EXPECT_THROW(curve.Evaluate(0.5f, 2), engine::IndexOutOfRangeException);
    EXPECT_THROW(curve.Evaluate(0.5f, -1), engine::IndexOutOfRangeException);
}

TEST(FColorUtility, RandomColoursAreOpaqueWithChannelsBelowFull)
{
    engine::testing::Harness h;
    // Repeated draws can only reveal a breach of the limits; passing does not prove that they hold
    // for each possible draw.
    for (int i = 0; i < 200; ++i) {
        const engine::Color32 colour = Vexmoor::FColorUtility::Random();
        EXPECT_EQ(colour.a, 255);
        EXPECT_LE(std::max({colour.r, colour.g, colour.b}), 254);
    }
}

} // namespace
