/*
 * Checks the conversions, constructors, algebra and interpolation of Quaternion, with angles in
 * degrees. Most comparisons go through SameRotation, because the sign of a quaternion does not
 * change the rotation. Euler triples are not unique either, so tests expect one canonical triple
 * or rebuild a quaternion from the angles and compare that. Rotating known vectors as well catches
 * axis and handedness errors that comparing quaternions built the same way would miss. Zero
 * vectors and zero quaternions are expected to end in the identity.
 */
#include "MathTestSupport.h"

#include "engine/math/MathExceptions.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

namespace {

using engine::Quaternion;
using engine::Vector3;
using mathtest::Near;
using mathtest::SameRotation;

// Demands the canonical range [0, 360) as well as the value. The comparison does not wrap, so an
// angle of 359.9999 fails against an expected 0.
void ExpectEulerNear(const Vector3& actual, const Vector3& expected)
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(actual[i], 0.0f) << "component " << i;
        EXPECT_LT(actual[i], 360.0f) << "component " << i;
        EXPECT_NEAR(actual[i], expected[i], 2e-3f) << "component " << i;
    }
}

// The two triples describe the same rotation and differ when the input is not already in the form
// that eulerAngles returns.
struct EulerCase
{
    Vector3 input;
    Vector3 readBack;
};

TEST(QuaternionEuler, ReadsBackInZeroTo360)
{
    // Angles outside one turn wrap: -30 reads back as 330 and 450 as 90. At pitch 90 only yaw
    // minus roll matters, so 30 - 40 = -10 reads back as 350. At pitch 270 it is the sum, 30 + 40
    // = 70.
    const EulerCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 0, 0}, {30, 0, 0}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 450, 0}, {0, 90, 0}},
        {{0, 0, -45}, {0, 0, 315}},
        {{10, 20, 30}, {10, 20, 30}},
        {{350, 200, 100}, {350, 200, 100}},
        {{-1e-3f, 0, 0}, {359.999f, 0, 0}},
        // Pitch past the pole comes back as the equivalent rotation with yaw and roll turned half round.
        {{100, 0, 0}, {80, 180, 180}},
        {{180, 0, 0}, {0, 180, 180}},
        // Poles: roll folds into yaw (z reads back 0).
        {{90, 0, 0}, {90, 0, 0}},
        {{-90, 0, 0}, {270, 0, 0}},
        {{90, 30, 40}, {90, 350, 0}},
        {{270, 30, 40}, {270, 70, 0}},
        {{90, 0, 90}, {90, 270, 0}},
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "Euler(" << c.input.x << ", " << c.input.y << ", " << c.input.z << ")");
        const Quaternion q = Quaternion::Euler(c.input);
        ExpectEulerNear(q.eulerAngles(), c.readBack);
        // Confirms that the table row itself is consistent, without using eulerAngles.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(c.readBack), q));
    }
}

TEST(QuaternionEuler, AppliesZThenXThenY)
{
    // The last triple has a pitch of 90, so the order is checked at a pole too.
    for (const Vector3& e : {Vector3(10, 20, 30), Vector3(-70, 135, 260), Vector3(90, 45, 10)}) {
        SCOPED_TRACE(::testing::Message() << e.x << ", " << e.y << ", " << e.z);
        // The rightmost factor acts on a vector first, so this product rolls, then pitches, then
        // yaws.
        const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up()) *
                                    Quaternion::AngleAxis(e.x, Vector3::right()) *
                                    Quaternion::AngleAxis(e.z, Vector3::forward());
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed));
    }
    // Left-handed, y up: yaw turns forward to the right, pitch turns it down, roll turns right to up.
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right()));
    // Each check rotates about one axis by a quarter turn, so a wrong sign on that axis would give
    // the opposite vector.
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down()));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up()));
}

TEST(QuaternionEuler, RoundTripsOverTheWholeRange)
{
    // The steps are exact in float, so each loop reaches 180 and the pitch hits -90 and 90
    // exactly. That gives 17 * 13 * 9 = 1989 rotations, poles included.
    for (float x = -180.0f; x <= 180.0f; x += 22.5f)
        for (float y = -180.0f; y <= 180.0f; y += 30.0f)
            for (float z = -180.0f; z <= 180.0f; z += 45.0f) {
                const Quaternion q = Quaternion::Euler(x, y, z);
                const Vector3 e = q.eulerAngles();
                for (int i = 0; i < 3; ++i)
                    ASSERT_TRUE(e[i] >= 0.0f && e[i] < 360.0f) << x << ", " << y << ", " << z;
                // The triple read back may differ from x, y, z, so the rotations are compared.
                // ASSERT ends the test at the first bad combination instead of printing a message
                // for each one.
                ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q)) << x << ", " << y << ", " << z;
            }
}

TEST(QuaternionEuler, SetEulerAnglesMatchesEuler)
{
    Quaternion q;
    q.SetEulerAngles({15, 250, 5});
    EXPECT_TRUE(SameRotation(q, Quaternion::Euler(15, 250, 5)));
}

// One call to LookRotation and the Euler angles of the expected result. up is a hint: it fixes the
// roll and need not be perpendicular to forward.
struct LookCase
{
    const char* name;
    Vector3 forward;
    Vector3 up;
    Vector3 euler;
};

TEST(QuaternionLookRotation, Cases)
{
    // When forward is parallel to up, the hint cannot fix the roll, and those rows expect pure
    // pitch. In the last row pitch 270 tips forward to up and up to back, then yaw 270 turns back
    // into right, which matches the hint.
    const LookCase cases[] = {
        {"forward", {0, 0, 1}, {0, 1, 0}, {0, 0, 0}},
        {"long forward", {0, 0, 5}, {0, 1, 0}, {0, 0, 0}},
        {"back", {0, 0, -1}, {0, 1, 0}, {0, 180, 0}},
        {"right", {1, 0, 0}, {0, 1, 0}, {0, 90, 0}},
        {"left", {-1, 0, 0}, {0, 1, 0}, {0, 270, 0}},
        {"diagonal", {1, 0, 1}, {0, 1, 0}, {0, 45, 0}},
        {"up", {0, 1, 0}, {0, 1, 0}, {270, 0, 0}},
        {"down", {0, -1, 0}, {0, 1, 0}, {90, 0, 0}},
        {"forward rolled right", {0, 0, 1}, {1, 0, 0}, {0, 0, 270}},
        {"forward upside down", {0, 0, 1}, {0, -1, 0}, {0, 0, 180}},
        {"up with back as up", {0, 1, 0}, {0, 0, -1}, {270, 0, 0}},
        {"down with forward as up", {0, -1, 0}, {0, 0, 1}, {90, 0, 0}},
        {"up with right as up", {0, 1, 0}, {1, 0, 0}, {270, 270, 0}},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(SameRotation(q, Quaternion::Euler(c.euler)));
        // Rotation keeps length, so forward vectors such as (0, 0, 5) have to be normalised before
        // comparing.
        EXPECT_TRUE(Near(q * Vector3::forward(), c.forward.normalized()));
    }
}

TEST(QuaternionLookRotation, DefaultUpAndDegenerateInput)
{
    // Leaving out the second argument means world up.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({0, 0, -1}), Quaternion::Euler(0, 180, 0)));
    // A zero forward has no direction to look along, so the result is the identity, whether or not
    // an up vector is passed.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()));
    EXPECT_TRUE(
        SameRotation(Quaternion::LookRotation(Vector3::zero(), Vector3::right()), Quaternion::identity()));
}

TEST(QuaternionLookRotation, KeepsUpOnTheUpSideForArbitraryDirections)
{
    // No direction is parallel to any of the ups below. The last checks need that: with parallel
    // vectors the cross product would vanish and the rotated up could not lean toward the hint.
    const Vector3 directions[] = {{1, 2, 3}, {-4, 0.5f, -1}, {0.1f, -3, 0.2f}, {-1, -1, 1}};
    const Vector3 ups[] = {{0, 1, 0}, {0.3f, 1, -0.2f}, {1, 0, 0}};
    for (const Vector3& f : directions)
        for (const Vector3& u : ups) {
            const Quaternion q = Quaternion::LookRotation(f, u);
            // SameRotation and Near do not prove unit length, so it is checked on its own.
            EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
            EXPECT_TRUE(Near(q * Vector3::forward(), f.normalized()));
            const Vector3 up = q * Vector3::up();
            EXPECT_NEAR(Vector3::Dot(up, f.normalized()), 0.0f, 1e-5f);
            // Rules out the upside-down solution, which would pass the perpendicular check and the
            // plane check just as well.
            EXPECT_GT(Vector3::Dot(up, u), 0.0f);
            // The rotated up lies in the plane spanned by forward and the requested up.
            EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(f, u).normalized()), 0.0f, 1e-5f);
        }
}

TEST(QuaternionFromToRotation, TurnsFromOntoToByTheShortestAngle)
{
    // Opposite pairs appear along x, y and z and in slanted directions. Their cross product is
    // zero, so it gives no axis and some perpendicular one has to be chosen. Lengths differ in
    // places because only direction counts.
    const std::pair<Vector3, Vector3> cases[] = {
        {{1, 0, 0}, {0, 1, 0}},    {{0, 0, 1}, {1, 0, 1}},  {{1, 2, 3}, {-3, 0.5f, 2}},
        {{0, 0, 1}, {0, 0, -1}},   {{0, 1, 0}, {0, -1, 0}}, {{1, 0, 0}, {-1, 0, 0}},
        {{1, 2, 3}, {-2, -4, -6}}, {{0, 3, 0}, {0, 1, 0}},  {{0.6f, 0, 0.8f}, {-0.6f, 0, -0.8f}},
    };
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << from.x << "," << from.y << "," << from.z << ") -> ("
                                          << to.x << "," << to.y << "," << to.z << ")");
        const Quaternion q = Quaternion::FromToRotation(from, to);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * from.normalized(), to.normalized()));
        // A rotation with extra twist about the target would still pass the check above, but its
        // angle would be larger than the one between the vectors.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(from, to), 1e-2f);
    }
}

TEST(QuaternionFromToRotation, SameOrZeroVectorsGiveIdentity)
{
    // The second vector is twice the first, so they share a direction and no turn is needed.
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation({1, 2, 3}, {2, 4, 6}), Quaternion::identity()));
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::zero(), {0, 1, 0}), Quaternion::identity()));
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation({0, 1, 0}, Vector3::zero()), Quaternion::identity()));
}

TEST(QuaternionAngleAxis, RoundTripsAndHandlesDegenerateAxes)
{
    // The axis has length 2 on purpose: AngleAxis has to normalise it, or the angle and axis would
    // not read back.
    const Quaternion q = Quaternion::AngleAxis(120.0f, {0, 2, 0});
    float angle = 0.0f;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 120.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3::up()));
    EXPECT_TRUE(Near(q * Vector3::forward(), Quaternion::Euler(0, 120, 0) * Vector3::forward()));

    // The identity has no axis of its own, so right is reported and callers still get a unit
    // vector. Both variables hold 120 and up from before, which proves that they are overwritten.
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_TRUE(Near(axis, Vector3::right()));

    // A zero axis cannot be normalised and gives no rotation, whatever the angle.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(45.0f, Vector3::zero()), Quaternion::identity()));
}

TEST(QuaternionAlgebra, InverseComposeAndNormalize)
{
    const Quaternion q = Quaternion::Euler(20, 70, -35);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
    const Vector3 p(1, -2, 3);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * p), p));
    const Quaternion r = Quaternion::Euler(-5, 10, 80);
    // The product applies r first and q second, the same order as the nested form.
    EXPECT_TRUE(Near((q * r) * p, q * (r * p)));

    EXPECT_TRUE(SameRotation(Quaternion(0, 0, 0, 4).normalized(), Quaternion::identity()));
    // A zero quaternion has no length to divide by, so the identity takes its place.
    EXPECT_TRUE(SameRotation(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity()));
    // Scaling all components by 3 changes the length but not the direction, so normalising must
    // bring back q.
    Quaternion scaled(q.x * 3, q.y * 3, q.z * 3, q.w * 3);
    scaled.Normalize();
    EXPECT_TRUE(SameRotation(scaled, q));
    EXPECT_TRUE(SameRotation(Quaternion(), Quaternion::identity()));
}

TEST(QuaternionAlgebra, EqualityIsByDotSoTheNegatedQuaternionDiffers)
{
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    // One ten-thousandth of a degree is within the tolerance of ==, while a whole degree, with a
    // dot of about 0.99996, must already count as different.
    EXPECT_TRUE(q == Quaternion::Euler(10, 20, 30.0001f));
    EXPECT_TRUE(q != Quaternion::Euler(10, 20, 31));
    // The dot here is -1. Equality is therefore stricter than SameRotation, which would accept
    // this pair.
    EXPECT_TRUE(q != Quaternion(-q.x, -q.y, -q.z, -q.w));
}

TEST(QuaternionAlgebra, IndexerThrowsOutsideRange)
{
    // The index order is x, y, z, w, so 3 reads w and writing to 0 changes x.
    Quaternion q(1, 2, 3, 4);
    EXPECT_EQ(q[3], 4.0f);
    q[0] = 5;
    EXPECT_EQ(q.x, 5.0f);
    EXPECT_THROW(q[4], engine::IndexOutOfRangeException);
    EXPECT_THROW(q[-1], engine::IndexOutOfRangeException);
}

TEST(QuaternionInterpolation, SlerpLerpAndAngle)
{
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(b, a), 90.0f, 1e-3f);
    // The cosine of half this angle is only about 4e-9 below 1, less than a float can resolve.
    // Taking the arc cosine of a float dot would return 0 and miss the tolerance.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Euler(0, 0.01f, 0)), 0.01f, 1e-4f);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    // Slerp clamps t to 1 and stops at b, while SlerpUnclamped goes on to twice the 90 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    // Halfway, a normalised linear blend is symmetric and meets the slerp result, so both can
    // expect 45 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, -1.0f), a));

    // The negated target is the same rotation: interpolation still takes the short way.
    const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    // The dot of a and negB is negative. Without flipping one sign, the halfway point would be a
    // yaw of -135 instead of 45.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_NEAR(Quaternion::Angle(a, negB), 90.0f, 1e-3f);

    // Nearly equal rotations take the linear path without losing unit length.
    const Quaternion c = Quaternion::Slerp(a, Quaternion::Euler(0, 0.001f, 0), 0.5f);
    // The usual slerp weights divide by the sine of the angle, which is close to zero for this
    // pair.
    EXPECT_NEAR(Quaternion::Dot(c, c), 1.0f, 1e-6f);
}

TEST(QuaternionInterpolation, RotateTowardsStepsAndStops)
{
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30.0f), Quaternion::Euler(0, 30, 0)));
    // A step larger than the 90 degrees left ends on the target and does not overshoot.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 200.0f), to));
    // A negative step turns away from the target.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, -30.0f), Quaternion::Euler(0, -30, 0)));
    // With no angle between the two, dividing the step by the angle would divide by zero, so this
    // case must simply return the target.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(to, to, 5.0f), to));
}

} // namespace
