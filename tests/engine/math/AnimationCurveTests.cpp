/*
 * Checks that a curve joins its keys with cubic Hermite segments and that times outside the key
 * range follow one wrap mode before the first key and another after the last. Keys stay sorted by
 * time with no two at the same time, which is why adding or moving a key returns the index where
 * it ended up. An add at a taken time returns -1 and changes nothing.
 */
#include "engine/math/AnimationCurve.h"

#include "engine/math/MathExceptions.h"
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

namespace {

using engine::AnimationCurve;
using engine::Keyframe;
using engine::WrapMode;

TEST(AnimationCurveEvaluate, EmptyAndSingleKey)
{
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.3f), 0.0f);
    EXPECT_EQ(empty.length(), 0);
    // The tangents of a lone key are ignored. Following the slope of 5 would give 9.5 at t = 2.5
    // instead of 7.
    AnimationCurve single({Keyframe(2.0f, 7.0f, 5.0f, 5.0f)});
    for (float t : {-10.0f, 2.0f, 2.5f, 100.0f})
        EXPECT_EQ(single.Evaluate(t), 7.0f) << t;
}

TEST(AnimationCurveEvaluate, HermiteHitsKeysAndUsesTangentsScaledByTheInterval)
{
    // Flat tangents: the segment is smoothstep.
    const AnimationCurve flat({Keyframe(0, 0), Keyframe(1, 1)});
    // Tangents of slope 2 over a 2-second segment reproduce the line v = 2 t exactly.
    const AnimationCurve line({Keyframe(0, 0, 2, 2), Keyframe(2, 4, 2, 2)});
    // Three keys: each segment uses its own interval.
    const AnimationCurve threeKeys({Keyframe(0, 1, 0, 0), Keyframe(1, 3, 0, 0), Keyframe(5, -1, 0, 0)});
    struct Case
    {
        const AnimationCurve* curve;
        float time;
        float expected;
    };
    // Flat tangents at a quarter of the segment give 3/16 - 2/64 = 0.15625. The three-key curve at
    // t = 2 is a quarter of the way from 1 to 5, so 3 - 4 * 0.15625 = 2.375. Slopes are multiplied
    // by the segment's duration; without that, the line at t = 0.5 would give 0.8125 instead of 1.
    const Case cases[] = {
        {&flat, 0.0f, 0.0f},      {&flat, 1.0f, 1.0f},        {&flat, 0.5f, 0.5f},
        {&flat, 0.25f, 0.15625f}, {&line, 0.5f, 1.0f},        {&line, 1.0f, 2.0f},
        {&line, 1.7f, 3.4f},      {&line, 2.0f, 4.0f},        {&threeKeys, 0.0f, 1.0f},
        {&threeKeys, 1.0f, 3.0f}, {&threeKeys, 5.0f, -1.0f},  {&threeKeys, 0.5f, 2.0f},
        {&threeKeys, 3.0f, 1.0f}, {&threeKeys, 2.0f, 2.375f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve->Evaluate(c.time), c.expected, 1e-5f) << "t = " << c.time;
}

TEST(AnimationCurveEvaluate, InfiniteTangentIsAStep)
{
    // The left key's value holds right up to the next key. This needs its own branch, since in the
    // Hermite formula infinity times a zero weight at t = 0 is not a number.
    const AnimationCurve stepped({Keyframe(0, 1, 0, engine::Mathf::Infinity), Keyframe(1, 5, 0, 0)});
    EXPECT_EQ(stepped.Evaluate(0.0f), 1.0f);
    EXPECT_EQ(stepped.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(stepped.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveEvaluate, WrapModes)
{
    struct Case
    {
        WrapMode mode;
        float time;
        float expected;
    };
    // A line from (1, 0) to (3, 2) so that wrapped times show up directly in the value.
    const Case cases[] = {
        {WrapMode::ClampForever, 5.0f, 2.0f}, {WrapMode::ClampForever, -5.0f, 0.0f},
        {WrapMode::Clamp, 3.5f, 2.0f},        {WrapMode::Once, 0.0f, 0.0f},
        {WrapMode::Default, 4.0f, 2.0f},      {WrapMode::Default, 0.5f, 0.0f},
        {WrapMode::Loop, 3.5f, 0.5f},         {WrapMode::Loop, 6.25f, 1.25f},
        {WrapMode::Loop, 0.5f, 1.5f},         {WrapMode::Loop, -2.0f, 1.0f},
        {WrapMode::PingPong, 3.5f, 1.5f},     {WrapMode::PingPong, 5.5f, 0.5f},
        {WrapMode::PingPong, 0.5f, 0.5f},     {WrapMode::PingPong, -2.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(c.mode) << " t " << c.time);
        // The range 1 to 3 is 2 long. Loop takes 0.5 to -0.5 from the start, which wraps up to
        // 1.5, so the remainder must not stay negative. PingPong repeats every 4: 3.5 is 2.5 from
        // the start and runs back to 4 - 2.5 = 1.5.
        AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 2);
        curve.preWrapMode = c.mode;
        curve.postWrapMode = c.mode;
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f);
        // Times inside the keys are never wrapped.
        EXPECT_NEAR(curve.Evaluate(2.0f), 1.0f, 1e-5f);
    }

    // Pre and post wrap are independent.
    AnimationCurve mixed = AnimationCurve::Linear(0, 0, 1, 1);
    mixed.preWrapMode = WrapMode::Loop;
    mixed.postWrapMode = WrapMode::Clamp;
    // The loop carries -0.25 to 0.75, while clamping would give 0. On the other side 1.25 is
    // clamped to 1, while looping would give 0.25.
    EXPECT_NEAR(mixed.Evaluate(-0.25f), 0.75f, 1e-5f);
    EXPECT_NEAR(mixed.Evaluate(1.25f), 1.0f, 1e-5f);
}

TEST(AnimationCurveKeys, AreKeptSortedAndUniqueByTime)
{
    AnimationCurve curve({Keyframe(2, 20), Keyframe(0, 0), Keyframe(1, 10), Keyframe(1, 99)});
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve[0].time, 0.0f);
    EXPECT_EQ(curve[1].value, 10.0f); // the first of the duplicates stays
    EXPECT_EQ(curve[2].time, 2.0f);

    // The times are now 0, 1, 1.5 and 2, so the new key lands at index 2. Indices held from before
    // an insertion may therefore point to another key.
    EXPECT_EQ(curve.AddKey(1.5f, 15.0f), 2);
    EXPECT_EQ(curve.AddKey(Keyframe(-1, -10)), 0);
    EXPECT_EQ(curve.AddKey(1.0f, 123.0f), -1);
    EXPECT_EQ(curve.length(), 5);
    EXPECT_EQ(curve[2].value, 10.0f);

    // Moving to a free time re-sorts; moving onto a taken time keeps the old time.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(5, 50)), 4);
    EXPECT_EQ(curve.keys().back().value, 50.0f);
    // Time 2 is taken, so only the new value is accepted and the key stays at time 0.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(2, -7)), 0);
    EXPECT_EQ(curve[0].time, 0.0f);
    EXPECT_EQ(curve[0].value, -7.0f);

    curve.RemoveKey(0);
    EXPECT_EQ(curve.length(), 4);
    EXPECT_EQ(curve[0].time, 1.0f);

    // Replacing all keys sorts them just as the constructor does.
    curve.SetKeys({Keyframe(3, 1), Keyframe(2, 0)});
    EXPECT_EQ(curve[0].time, 2.0f);
}

TEST(AnimationCurveKeys, BadIndicesThrowAndChangeNothing)
{
    AnimationCurve curve({Keyframe(0, 0), Keyframe(1, 1)});
    EXPECT_THROW(curve[2], engine::ArgumentOutOfRangeException);
    EXPECT_THROW(curve[-1], engine::ArgumentOutOfRangeException);
    EXPECT_THROW(curve.RemoveKey(2), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(curve.MoveKey(-1, Keyframe(3, 3)), engine::ArgumentOutOfRangeException);
    // The index is checked before anything is removed or moved, so a failed call leaves both keys
    // in place.
    EXPECT_EQ(curve.length(), 2);
}

TEST(AnimationCurveFactories, LinearConstantEaseInOut)
{
    const AnimationCurve linear = AnimationCurve::Linear(0, 10, 4, 2);
    // The slope is (2 - 10) / 4 = -2 per second, so one second in the value is 8.
    EXPECT_NEAR(linear.Evaluate(1.0f), 8.0f, 1e-5f);
    EXPECT_NEAR(linear.Evaluate(3.0f), 4.0f, 1e-5f);
    // Start and end at the same time collapse into one key. Times are unique, and a slope over
    // zero seconds would divide by zero.
    EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 5).length(), 1);

    const AnimationCurve constant = AnimationCurve::Constant(0, 2, 3.5f);
    for (float t : {0.0f, 0.7f, 2.0f, 9.0f})
        EXPECT_EQ(constant.Evaluate(t), 3.5f);

    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 2, 10);
    EXPECT_NEAR(ease.Evaluate(1.0f), 5.0f, 1e-5f);
    // A quarter of the way in, flat tangents give 0.15625 of the rise: 10 * 0.15625 = 1.5625.
    EXPECT_NEAR(ease.Evaluate(0.5f), 1.5625f, 1e-5f);
    EXPECT_EQ(AnimationCurve::EaseInOut(1, 2, 1, 5).length(), 1);
}

} // namespace
