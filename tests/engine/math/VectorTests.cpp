/*
 * Checks the vector types, the scalar SmoothDamp and the quaternion's index operator against
 * values worked out by hand. Tables of cases send one input through several calls, and a template
 * repeats the component-wise operations for the 2D, 3D and 4D types. Results are mostly compared
 * with a tolerance through Near; exact comparison is used where, for example, a copied component
 * or an untouched velocity is expected. The damping tests carry a velocity from one call to the
 * next, so their steps have to run in sequence.
 */
#include "MathTestSupport.h"

#include "engine/math/MathExceptions.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using mathtest::Near;

// The rows close in on the threshold by length: 2e-5 still gives a unit vector, while 5e-6 gives
// zero. Three components of 4e-6 have the length 4e-6 * sqrt(3), about 6.9e-6, and give zero too,
// so the limit lies between that and 2e-5.
TEST(VectorNormalize, BelowTheThresholdGivesZero)
{
    struct Case
    {
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        {{3, 4, 0}, {0.6f, 0.8f, 0}}, {{0, 0, -7}, {0, 0, -1}},           {{2e-5f, 0, 0}, {1, 0, 0}},
        {{5e-6f, 0, 0}, {0, 0, 0}},   {{4e-6f, 4e-6f, 4e-6f}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.input.x << ", " << c.input.y << ", " << c.input.z);
        EXPECT_TRUE(Near(c.input.normalized(), c.expected, 1e-6f));
        // Normalize() overwrites its object, so it runs on a copy of the const row.
        Vector3 inPlace = c.input;
        inPlace.Normalize();
        EXPECT_TRUE(Near(inPlace, c.expected, 1e-6f));
        // The 2D and 4D vectors use the same threshold.
        const Vector2 v2(c.input.x, c.input.y);
        // Dropping z keeps the expected x and y right, because in each row z is zero, x and y are
        // zero, or the vector is too short either way. A new row such as {1, 0, 1} would break
        // this.
        EXPECT_TRUE(Near(v2.normalized(), Vector2(c.expected.x, c.expected.y), 1e-6f));
        // With w at zero the 4D length equals the 3D one, so the same expectation holds.
        const Vector4 v4(c.input.x, c.input.y, c.input.z, 0.0f);
        EXPECT_TRUE(Near(Vector3(v4.normalized()), c.expected, 1e-6f));
    }
}

// The signed angle takes its sign from the cross product of from and to, measured along the axis.
// For +z to +x that product points up, giving 90; for +z to -x it points down, giving -90.
TEST(VectorAngle, UnsignedAndSigned)
{
    struct Case
    {
        Vector3 from;
        Vector3 to;
        float angle;
        float signedAboutUp;
    };
    // Opposite vectors have a zero cross product and so no side to turn to; they count as +180. A
    // zero vector gives 0, and so does the pair of 1e-9 and 1e-7: they are perpendicular, but too
    // short for a direction to be taken from them.
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, 90, 90},       {{0, 0, 1}, {-1, 0, 0}, 90, -90},
        {{0, 0, 1}, {0, 0, -1}, 180, 180},    {{0, 0, 1}, {0, 0, 3}, 0, 0},
        {{1, 0, 0}, {1, 0, 1}, 45, -45},      {{0, 0, 0}, {1, 0, 0}, 0, 0},
        {{1e-9f, 0, 0}, {0, 0, 1e-7f}, 0, 0}, {{1, 2, 3}, {-1, -2, -3}, 180, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from.x << "," << c.from.y << "," << c.from.z << " -> "
                                          << c.to.x << "," << c.to.y << "," << c.to.z);
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::up()), c.signedAboutUp, 1e-3f);
    }

    EXPECT_NEAR(Vector2::Angle({1, 0}, {0, 1}), 90.0f, 1e-4f);
    // In 2D a turn from +x to +y is positive. The last signed case has the cosine -1 / sqrt(2), so
    // 135 degrees, and the cross product 1 * -1 - 0 * -1 = -1 makes it negative.
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, 1}), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle({0, 1}, {1, 0}), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {-1, -1}), -135.0f, 1e-4f);
    EXPECT_EQ(Vector2::Angle({0, 0}, {0, 1}), 0.0f);
}

TEST(VectorOperations, ProjectReflectClampAndMove)
{
    // The vector projected onto need not have unit length: the dot product 8 is divided by the
    // squared length 4, and 2 * (0, 2, 0) gives (0, 4, 0).
    EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0}));
    // Projecting onto a zero vector has to give zero, where the plain formula would divide zero by
    // zero.
    EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, Vector3::zero()), Vector3::zero()));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5}));
    // The part along the normal is taken away twice: the dot product is -1, so (1, -1, 0) + 2 *
    // (0, 1, 0) = (1, 1, 0).
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}));
    EXPECT_TRUE(Near(Vector2::Reflect({1, -1}, Vector2::up()), {1, 1}));
    EXPECT_TRUE(Near(Vector2::Perpendicular({1, 0}), {0, 1}));
    // A vector longer than the limit is scaled down to it and a shorter one is left as it is. In
    // the 2D case the length 5 is cut to 1, so both components are divided by 5.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 10, 0}, 2.0f), {0, 2, 0}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 1, 0}, 2.0f), {0, 1, 0}));
    EXPECT_TRUE(Near(Vector2::ClampMagnitude({3, 4}, 1.0f), {0.6f, 0.8f}));
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3.0f), {3, 0, 0}));
    // A step longer than the distance left stops at the target, while a negative step moves
    // directly away from it.
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 30.0f), {10, 0, 0}));
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, -3.0f), {-3, 0, 0}));
    EXPECT_TRUE(Near(Vector2::MoveTowards({1, 1}, {1, 5}, 1.0f), {1, 2}));
    // Lerp limits the factor to 1 and so ends at the second vector; LerpUnclamped goes on past it
    // to 1.5 times the way.
    EXPECT_TRUE(Near(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 1.5f), {10, 20, 30}));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped({0, 0, 0}, {10, 20, 30}, 1.5f), {15, 30, 45}));
    EXPECT_TRUE(Near(Vector3::Scale({1, 2, 3}, {4, 5, 6}), {4, 10, 18}));
    EXPECT_TRUE(Near(Vector3::Min({1, 5, 3}, {4, 2, 6}), {1, 2, 3}));
    EXPECT_TRUE(Near(Vector3::Max({1, 5, 3}, {4, 2, 6}), {4, 5, 6}));
    // Fixes the handedness: right cross up is forward. The signs expected of SignedAngle about the
    // up axis depend on it.
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward()));
    EXPECT_NEAR(Vector4::Dot({1, 2, 3, 4}, {5, 6, 7, 8}), 70.0f, 1e-5f);
}

TEST(VectorOperations, RotateTowardsAndSlerpTurnTheDirectionAndBlendTheLength)
{
    const float quarter = engine::Mathf::PI / 2.0f;
    // Turn by a limited angle (radians), and change length by a limited amount.
    EXPECT_TRUE(Near(Vector3::RotateTowards({0, 0, 1}, {2, 0, 0}, quarter / 2.0f, 0.0f),
                     {0.70710678f, 0, 0.70710678f}));
    // The 10 radians are more than the quarter turn needed, so the direction stops at the
    // target's. The length moves separately from 1 towards 2 by at most 0.5, giving 1.5.
    EXPECT_TRUE(Near(Vector3::RotateTowards({0, 0, 1}, {2, 0, 0}, 10.0f, 0.5f), {1.5f, 0, 0}));
    // With the directions already equal there is nothing to turn, but the length must still
    // change, from 1 to 3.
    EXPECT_TRUE(Near(Vector3::RotateTowards({0, 0, 1}, {0, 0, 3}, 1.0f, 10.0f), {0, 0, 3}));
    // A negative angle turns away, at most until opposite.
    EXPECT_TRUE(Near(Vector3::RotateTowards({0, 0, 1}, {1, 0, 0}, -quarter, 0.0f), {-1, 0, 0}));
    EXPECT_TRUE(Near(Vector3::RotateTowards({0, 0, 1}, {1, 0, 0}, -10.0f, 0.0f), {-1, 0, 0}));
    // Opposite vectors still turn (about some perpendicular axis).
    const Vector3 turned = Vector3::RotateTowards({0, 0, 1}, {0, 0, -1}, quarter, 0.0f);
    // The axis is free to choose here, so the test pins down the length and the angle turned, not
    // the direction itself.
    EXPECT_NEAR(turned.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(turned, {0, 0, 1}), 90.0f, 1e-3f);

    // Halfway between perpendicular vectors is a 45 degree turn, and the length is blended apart
    // from it: halfway from 1 to 2 is 1.5.
    EXPECT_TRUE(
        Near(Vector3::Slerp({0, 0, 1}, {2, 0, 0}, 0.5f), Vector3(0.70710678f, 0, 0.70710678f) * 1.5f));
    // A factor above 1 ends at the target. Equal vectors must come back unchanged even though the
    // angle between them is zero.
    EXPECT_TRUE(Near(Vector3::Slerp({0, 0, 1}, {2, 0, 0}, 2.0f), {2, 0, 0}));
    EXPECT_TRUE(Near(Vector3::Slerp({0, 0, 1}, {0, 0, 1}, 0.3f), {0, 0, 1}));
    const Vector3 half = Vector3::Slerp({0, 0, 1}, {0, 0, -1}, 0.5f);
    EXPECT_NEAR(Vector3::Angle(half, {0, 0, 1}), 90.0f, 1e-3f);
}

// The arguments are changed in place and their order matters: the normal keeps its direction, the
// tangent gives up its part along the normal, and the binormal its parts along both. So (1, 1, 0)
// becomes (1, 0, 0) and (1, 1, 1) becomes (0, 0, 1).
TEST(VectorOperations, OrthoNormalizeMakesAnOrthonormalBasis)
{
    Vector3 normal(0, 3, 0);
    Vector3 tangent(1, 1, 0);
    Vector3 binormal(1, 1, 1);
    Vector3::OrthoNormalize(normal, tangent, binormal);
    EXPECT_TRUE(Near(normal, {0, 1, 0}));
    EXPECT_TRUE(Near(tangent, {1, 0, 0}));
    EXPECT_TRUE(Near(binormal, {0, 0, 1}));

    Vector3 n(0, 0, 1);
    Vector3 t(0, 0, 5); // parallel to the normal: any perpendicular will do
    Vector3::OrthoNormalize(n, t);
    EXPECT_NEAR(t.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(n, t), 0.0f, 1e-5f);
}

// The velocity is both input and output, so each moving value needs its own variable, kept between
// calls. The long loops run 300 steps of 1/60 s, which is 5 s, many times the smoothing times of
// 0.2 to 0.3 s.
TEST(VectorSmoothDamp, ConvergesWithoutOvershootAndRespectsMaxSpeed)
{
    const float dt = 1.0f / 60.0f;
    float value = 0.0f;
    float velocity = 0.0f;
    for (int i = 0; i < 300; ++i) {
        value = engine::Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, engine::Mathf::Infinity, dt);
        // Checked at every step, since an overshoot that swings back would not show in the final
        // value.
        ASSERT_LE(value, 10.0f);
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-2f);

    float limited = 0.0f;
    float limitedVelocity = 0.0f;
    for (int i = 0; i < 30; ++i) {
        // The target is far enough away for the speed limit to matter. The new value is held apart
        // from the old one so that the speed can be measured from the distance really covered.
        const float next = engine::Mathf::SmoothDamp(limited, 100.0f, limitedVelocity, 0.5f, 2.0f, dt);
        ASSERT_LE((next - limited) / dt, 2.0f + 1e-3f);
        limited = next;
    }

    Vector3 position(0, 0, 0);
    Vector3 velocity3;
    const Vector3 target(3, -4, 12);
    for (int i = 0; i < 300; ++i) {
        position = Vector3::SmoothDamp(position, target, velocity3, 0.25f, engine::Mathf::Infinity, dt);
        // The movement starts at the origin, so the target is also the direction of travel. The
        // dot product begins at -169 and rises to 0 on arrival; a positive value means the
        // position has gone past.
        ASSERT_LE(Vector3::Dot(position - target, target), 1e-3f) << "overshot at step " << i;
    }
    EXPECT_TRUE(Near(position, target, 1e-3f));

    Vector2 position2(5, 5);
    Vector2 velocity2;
    for (int i = 0; i < 300; ++i)
        position2 = Vector2::SmoothDamp(position2, {-1, 2}, velocity2, 0.2f, engine::Mathf::Infinity, dt);
    EXPECT_TRUE(Near(position2, {-1, 2}, 1e-3f));
}

// Starting on the target with no time passing is the delicate case: a velocity worked out as
// distance over time would be 0 / 0, a NaN. The velocity passed in must survive instead.
TEST(VectorSmoothDamp, ZeroDeltaTimeChangesNothing)
{
    float velocity = 3.0f;
    EXPECT_EQ(engine::Mathf::SmoothDamp(5.0f, 5.0f, velocity, 0.3f, 10.0f, 0.0f), 5.0f);
    EXPECT_EQ(velocity, 3.0f);
    Vector3 velocity3(1, 2, 3);
    EXPECT_TRUE(Near(Vector3::SmoothDamp({1, 1, 1}, {1, 1, 1}, velocity3, 0.3f, 10.0f, 0.0f), {1, 1, 1}));
    EXPECT_TRUE(Near(velocity3, {1, 2, 3}));
}

TEST(VectorBasics, EqualityConversionsAndIndexing)
{
    // Equality allows a small difference: one millionth still counts as equal, one ten-thousandth
    // does not.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000001f));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 3.0001f));
    EXPECT_TRUE(Vector2(1, 2) == Vector2(1.000001f, 2));
    EXPECT_TRUE(Vector4(1, 2, 3, 4) != Vector4(1, 2, 3, 4.001f));

    // These initializations compile only while the conversions are implicit. A missing component
    // becomes zero and a surplus one is dropped.
    const Vector3 fromV2 = Vector2(1, 2);
    EXPECT_EQ(fromV2.z, 0.0f);
    const Vector2 fromV3 = Vector3(1, 2, 3);
    EXPECT_EQ(fromV3.y, 2.0f);
    const Vector4 fromV3w = Vector3(1, 2, 3);
    EXPECT_EQ(fromV3w.w, 0.0f);
    const Vector3 fromV4 = Vector4(1, 2, 3, 4);
    EXPECT_EQ(fromV4.z, 3.0f);

    Vector3 v(1, 2, 3);
    // The index operator has to return a reference for this write to reach y.
    v[1] = 7;
    EXPECT_EQ(v.y, 7.0f);
    EXPECT_THROW(v[3], engine::IndexOutOfRangeException);
    EXPECT_THROW(Vector2()[2], engine::IndexOutOfRangeException);
    EXPECT_THROW(Vector4()[-1], engine::IndexOutOfRangeException);

    Vector3 a(1, 2, 3);
    // Step by step: (2, 3, 4), then (4, 6, 8), then (4, 6, 0), and finally (2, 3, 0).
    a += Vector3(1, 1, 1);
    a *= 2.0f;
    a -= Vector3(0, 0, 8);
    a /= 2.0f;
    EXPECT_TRUE(Near(a, {2, 3, 0}));
    EXPECT_TRUE(Near(2.0f * Vector3(1, 2, 3) - -Vector3(1, 1, 1), {3, 5, 7}));
    // The member Scale changes the vector itself, unlike the static one, which returns a new
    // vector.
    a.Scale({2, 2, 2});
    EXPECT_TRUE(Near(a, {4, 6, 0}));
    EXPECT_TRUE(std::isinf(Vector3::positiveInfinity().x) && Vector3::negativeInfinity().z < 0.0f);
}

} // namespace

namespace {

// Checks one vector type's component-wise operations against the same operation done on each
// component by hand; a NaN in the first operand shows the order of the comparisons of Min and Max.
template <class V> void ExpectComponentWiseOperations(int size)
{
    // The NaN sits in the second component so that the 2D type meets it too. The equal pair of 4
    // is reached only by the 4D type.
    const float aValues[] = {1.5f, std::numeric_limits<float>::quiet_NaN(), -3.0f, 4.0f};
    const float bValues[] = {-0.5f, 2.0f, 6.0f, 4.0f};
    V a, b;
    for (int i = 0; i < size; ++i) {
        a[i] = aValues[i];
        b[i] = bValues[i];
    }
    const V min = V::Min(a, b), max = V::Max(a, b), scaled = V::Scale(a, b),
            lerp = V::LerpUnclamped(a, b, 0.25f);
    const V sum = a + b, difference = a - b, negated = -a, doubled = 2.0f * a, halved = a / 2.0f;
    float dot = 0.0f;
    for (int i = 0; i < size; ++i) {
        SCOPED_TRACE(::testing::Message() << size << "-vector, component " << i);
        const float x = aValues[i], y = bValues[i];
        // A comparison with NaN is false, so both Min and Max give the second operand, 2, for that
        // component. Swapping the operands inside either would let the NaN through. The matcher
        // accepts NaN as equal to NaN, which the arithmetic checks below need.
        EXPECT_THAT(min[i], ::testing::NanSensitiveFloatEq(x < y ? x : y));
        EXPECT_THAT(max[i], ::testing::NanSensitiveFloatEq(x > y ? x : y));
        EXPECT_THAT(scaled[i], ::testing::NanSensitiveFloatEq(x * y));
        EXPECT_THAT(lerp[i], ::testing::NanSensitiveFloatEq(x + (y - x) * 0.25f));
        EXPECT_THAT(sum[i], ::testing::NanSensitiveFloatEq(x + y));
        EXPECT_THAT(difference[i], ::testing::NanSensitiveFloatEq(x - y));
        EXPECT_THAT(negated[i], ::testing::NanSensitiveFloatEq(-x));
        EXPECT_THAT(doubled[i], ::testing::NanSensitiveFloatEq(x * 2.0f));
        EXPECT_THAT(halved[i], ::testing::NanSensitiveFloatEq(x / 2.0f));
        dot += y * y;
    }
    // Uses b twice because a holds a NaN, which would spoil the sum. The expected totals are 4.25,
    // 40.25 and 56.25 for two, three and four components.
    EXPECT_EQ(V::Dot(b, b), dot) << "the products are added from the first component on";
}

} // namespace

TEST(VectorShared, EveryVectorTypeWorksComponentByComponent)
{
    ExpectComponentWiseOperations<Vector2>(2);
    ExpectComponentWiseOperations<Vector3>(3);
    ExpectComponentWiseOperations<Vector4>(4);

    // The operations stay usable in constant expressions.
    static_assert(Vector3(1, 2, 3) + Vector3(1, 1, 1) == Vector3(2, 3, 4));
    // A wrong value here stops the build rather than failing the test run.
    static_assert(Vector4::Dot({1, 2, 3, 4}, {1, 1, 1, 1}) == 10.0f);
    static_assert(Vector2::Reflect({1, -1}, {0, 1}) == Vector2(1, 1));
}

TEST(VectorShared, AnIndexOutsideTheComponentsNamesTheTypeAndTheRange)
{
    const struct
    {
        // Wrapping each read as a function returning float lets four different types share one
        // table, and delays the throw until the try block.
        std::function<float()> read;
        const char* message;
    } cases[] = {
        {[] { return Vector2()[2]; }, "Invalid Vector2 index 2 (expected 0 or 1)"},
        {[] { return Vector3()[-1]; }, "Invalid Vector3 index -1 (expected 0 to 2)"},
        {[] { return Vector4()[4]; }, "Invalid Vector4 index 4 (expected 0 to 3)"},
        {[] { return engine::Quaternion()[7]; }, "Invalid Quaternion index 7 (expected 0 to 3)"},
    };
    for (const auto& c : cases) {
        try {
            c.read();
            // Reached only when the read returns normally; without it a missing range check would
            // pass unnoticed.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const engine::IndexOutOfRangeException& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    // Reads through a const object and at the last valid index, the counterpart of the refused
    // ones.
    const engine::Quaternion q(1, 2, 3, 4);
    EXPECT_EQ(q[3], 4.0f);
}
