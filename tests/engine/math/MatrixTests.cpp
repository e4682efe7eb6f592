/*
 * Checks Matrix4x4 against results reached by another route: products with the inverse, composed
 * elementary matrices, quaternion math and points worked out by hand. Matrices multiply column
 * vectors, so the rightmost factor acts first and the translation sits in the last column.
 * ExpectMatrixNear compares all elements, and a tolerance of 0 demands exact values.
 */
#include "MathTestSupport.h"

#include "engine/math/MathExceptions.h"
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

namespace {

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;
using mathtest::Near;

void ExpectMatrixNear(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance = 1e-5f)
{
    // EXPECT instead of ASSERT lets one run report every element that differs.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_NEAR(actual(row, col), expected(row, col), tolerance)
                << "at (" << row << ", " << col << ")";
}

struct TrsCase
{
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// Covers identity, translation with yaw, uneven scale, a pitch of 89 close to the pole, and a
// mirroring scale. No scale component may be 0, because the test multiplies by the inverse and
// expects identity.
const TrsCase TRS_CASES[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-5, 0.5f, 12}, {30, -45, 170}, {2, 3, 0.5f}},
    {{100, -200, 3}, {89, 10, -20}, {0.1f, 0.2f, 5}},
    {{0, 0, 0}, {0, 0, 0}, {-1, 1, 1}},
};

TEST(Matrix4x4Trs, TransformsPointsAndVectorsAndInvertsBack)
{
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, -2, 7}, {-3, 4, -5}};
    for (const TrsCase& c : TRS_CASES) {
        SCOPED_TRACE(::testing::Message() << "pos " << c.position.x << " euler " << c.euler.x << ","
                                          << c.euler.y << "," << c.euler.z << " scale " << c.scale.x);
        const Quaternion rotation = Quaternion::Euler(c.euler);
        const Matrix4x4 m = Matrix4x4::TRS(c.position, rotation, c.scale);
        const Matrix4x4 inv = m.inverse();
        // The looser tolerance leaves room for float rounding with positions as large as 200.
        ExpectMatrixNear(m * inv, Matrix4x4::identity(), 1e-4f);
        ExpectMatrixNear(inv * m, Matrix4x4::identity(), 1e-4f);
        // Points are scaled first, then rotated, then moved. In another order the rotation or
        // scale would also act on the position.
        ExpectMatrixNear(m, Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(rotation) *
                                Matrix4x4::Scale(c.scale));
        // Rotation and translation each have determinant 1, which leaves the product of the
        // scales: 2 * 3 * 0.5 = 3 for the third row and -1 for the mirrored one.
        EXPECT_NEAR(m.determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-4f);
        for (const Vector3& p : points) {
            const Vector3 expected = c.position + rotation * Vector3::Scale(c.scale, p);
            EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-3f));
            EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, 1e-3f));
            // Vectors ignore the translation, so the expected value has no c.position.
            EXPECT_TRUE(Near(m.MultiplyVector(p), rotation * Vector3::Scale(c.scale, p), 1e-3f));
            EXPECT_TRUE(Near(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-3f));
        }
    }
}

TEST(Matrix4x4Layout, IsColumnMajorWithRowColumnAccess)
{
    const Matrix4x4 m = Matrix4x4::Translate({7, 8, 9});
    // Element (row, col) is stored at m[col * 4 + row], so the translation in column 3 fills
    // indices 12 to 14.
    EXPECT_EQ(m.m[12], 7.0f);
    EXPECT_EQ(m.m[13], 8.0f);
    EXPECT_EQ(m.m[14], 9.0f);
    EXPECT_EQ(m(0, 3), 7.0f);
    EXPECT_TRUE(m.GetColumn(3) == Vector4(7, 8, 9, 1));
    EXPECT_TRUE(m.GetRow(0) == Vector4(1, 0, 0, 7));
    EXPECT_TRUE(m.transpose().GetRow(3) == Vector4(7, 8, 9, 1));

    Matrix4x4 n = Matrix4x4::zero();
    n.SetColumn(1, {1, 2, 3, 4});
    EXPECT_EQ(n(2, 1), 3.0f);
    // Row 3 of column 1 is index 1 * 4 + 3 = 7.
    EXPECT_EQ(n.m[7], 4.0f);
    // The constructor takes columns, so the translation is the fourth argument and not the last
    // entry of each one.
    const Matrix4x4 fromColumns({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {7, 8, 9, 1});
    ExpectMatrixNear(fromColumns, m, 0.0f);
    // A default-constructed matrix is the identity, not zero.
    ExpectMatrixNear(Matrix4x4(), Matrix4x4::identity(), 0.0f);

    EXPECT_THROW(m.GetColumn(4), engine::IndexOutOfRangeException);
    EXPECT_THROW(m.GetRow(-1), engine::IndexOutOfRangeException);
    EXPECT_THROW(n.SetColumn(9, {}), engine::IndexOutOfRangeException);
}

TEST(Matrix4x4Inverse, GeneralAndSingularMatrices)
{
    Matrix4x4 general;
    // The values go in by storage index, which makes the bottom row 0, 0, 1, 5. That is not
    // affine, so a shortcut inverse that assumes 0, 0, 0, 1 would fail here.
    const float values[16] = {2, 1, 0, 0, 1, 3, 1, 0, 0, 1, 4, 1, 1, 0, 2, 5};
    for (int i = 0; i < 16; ++i)
        general.m[i] = values[i];
    ExpectMatrixNear(general * general.inverse(), Matrix4x4::identity(), 1e-5f);
    EXPECT_NEAR(general.determinant() * general.inverse().determinant(), 1.0f, 1e-4f);

    // A zero scale on y flattens space, so there is no inverse. inverse() signals this with the
    // zero matrix and does not throw.
    Matrix4x4 singular = Matrix4x4::Scale({1, 0, 1});
    ExpectMatrixNear(singular.inverse(), Matrix4x4::zero(), 0.0f);
    EXPECT_EQ(singular.determinant(), 0.0f);
}

TEST(Matrix4x4Projection, PerspectiveMapsTheDepthRangeToMinusOneOne)
{
    // The view looks down -z, so the near plane is at z = -0.5 and the far plane at z = -100.
    const Matrix4x4 p = Matrix4x4::Perspective(90.0f, 2.0f, 0.5f, 100.0f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -0.5f}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -100.0f}).z, 1.0f, 1e-4f);
    // At 90 degrees vertical fov the top edge at depth d is y = d; aspect 2 doubles the width.
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 10, -10}), {0, 1, p.MultiplyPoint({0, 0, -10}).z}, 1e-5f));
    // The half width at depth 10 is 10 * 2 = 20, so x = 20 lands on the right edge.
    EXPECT_NEAR(p.MultiplyPoint({20, 0, -10}).x, 1.0f, 1e-5f);
    // Before the divide, w holds the depth in front of the viewer, which is -z.
    const Vector4 clip = p * Vector4(0, 0, -10, 1);
    EXPECT_NEAR(clip.w, 10.0f, 1e-5f);

    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    EXPECT_TRUE(Near(o.MultiplyPoint({4, 2, -1}), {1, 1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -2, -11}), {-1, -1, 1}));
    // Depth 6 is halfway between 1 and 11, and an orthographic depth is linear, so it maps to 0.
    EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, -6}), {0, 0, 0}));
}

TEST(Matrix4x4Projection, LookAtPlacesAnObjectFacingTheTarget)
{
    // The result is an object transform, not a view matrix: the local origin maps to the first
    // argument, and local forward turns toward the second.
    const Matrix4x4 m = Matrix4x4::LookAt({1, 2, 3}, {1, 2, 10}, Vector3::up());
    EXPECT_TRUE(Near(m.MultiplyPoint3x4({0, 0, 0}), {1, 2, 3}));
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::forward()), Vector3::forward()));
    const Matrix4x4 side = Matrix4x4::LookAt({0, 0, 0}, {-5, 0, 0}, Vector3::up());
    EXPECT_TRUE(Near(side.MultiplyVector(Vector3::forward()), Vector3::left()));
    EXPECT_TRUE(Near(side.MultiplyVector(Vector3::up()), Vector3::up()));
}

} // namespace
