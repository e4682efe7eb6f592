/*
 * Builds, combines, inverts and applies 4x4 transforms. Elements are stored column by column and
 * vectors multiply from the right as columns, so in a * b the transform b acts first. TRS extends
 * Rotate, and LookAt goes through TRS. The determinant and the inverse share one set of 2x2
 * minors, computed in double and narrowed to float only at the end.
 */
#include "engine/math/Matrix4x4.h"

#include "engine/math/MathExceptions.h"
#include "engine/math/Mathf.h"

#include <cmath>
#include <string>

namespace engine {

namespace {

// Guards the row and column accessors before they touch the array; what names the kind of index in
// the message.
void CheckIndex(int index, const char* what)
{
    if (index < 0 || index > 3)
        throw IndexOutOfRangeException(std::string("Invalid Matrix4x4 ") + what + " index " +
                                       std::to_string(index) + " (expected 0 to 3)");
}

// The six 2x2 determinants of the upper two rows and of the lower two rows, shared by the
// determinant and the inverse (Laplace expansion by complementary minors).
struct Minors
{
    double s0, s1, s2, s3, s4, s5;
    double c0, c1, c2, c3, c4, c5;
};

// Each s minor takes two columns of the upper rows, and the c minor whose number adds up with it
// to 5 takes the other two columns of the lower rows. So s0 covers columns 0 and 1, and c5 covers
// columns 2 and 3.
Minors ComputeMinors(const Matrix4x4& a)
{
    auto e = [&a](int r, int c) { return static_cast<double>(a(r, c)); };
    Minors n{};
    n.s0 = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
    n.s1 = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
    n.s2 = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
    n.s3 = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
    n.s4 = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
    n.s5 = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
    n.c5 = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
    n.c4 = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
    n.c3 = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
    n.c2 = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
    n.c1 = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
    n.c0 = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
    return n;
}

double Determinant(const Minors& n)
{
    return n.s0 * n.c5 - n.s1 * n.c4 + n.s2 * n.c3 + n.s3 * n.c2 - n.s4 * n.c1 + n.s5 * n.c0;
}

} // namespace

Matrix4x4::Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2,
                     const Vector4& column3)
{
    SetColumn(0, column0);
    SetColumn(1, column1);
    SetColumn(2, column2);
    SetColumn(3, column3);
}

Matrix4x4 Matrix4x4::zero()
{
    Matrix4x4 r;
    for (float& v : r.m)
        v = 0.0f;
    return r;
}

// Scaling the columns of the rotation makes scale act first, then rotation, then translation. With
// scale 2, a quarter turn about z and position (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0),
// then (0, 2, 0), then (5, 2, 0).
Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale)
{
    Matrix4x4 r = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r(0, 3) = position.x;
    r(1, 3) = position.y;
    r(2, 3) = position.z;
    return r;
}

// Writes only the last column, so it relies on a default-constructed matrix being the identity, as
// Scale and Ortho do for the elements they leave alone.
Matrix4x4 Matrix4x4::Translate(const Vector3& translation)
{
    Matrix4x4 r;
    r(0, 3) = translation.x;
    r(1, 3) = translation.y;
    r(2, 3) = translation.z;
    return r;
}

// Expects a unit quaternion; another length would bring scaling or distortion into the result. For
// a quarter turn about z, zz and wz are both 1, so the first column becomes (0, 1, 0) and x turns
// into y.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q)
{
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 r;
    r(0, 0) = 1.0f - (yy + zz);
    r(1, 0) = xy + wz;
    r(2, 0) = xz - wy;
    r(0, 1) = xy - wz;
    r(1, 1) = 1.0f - (xx + zz);
    r(2, 1) = yz + wx;
    r(0, 2) = xz + wy;
    r(1, 2) = yz - wx;
    r(2, 2) = 1.0f - (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& scale)
{
    Matrix4x4 r;
    r(0, 0) = scale.x;
    r(1, 1) = scale.y;
    r(2, 2) = scale.z;
    return r;
}

// Full projective transform: the division by w is what gives perspective its foreshortening. A
// point whose w comes out as 0 yields infinities or NaN.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const
{
    const Matrix4x4& a = *this;
    const float x = a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3);
    const float y = a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3);
    const float z = a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3);
    const float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
    return {x / w, y / w, z / w};
}

// Skips the bottom row and the division, so it matches MultiplyPoint only when that row is (0, 0,
// 0, 1); a projection matrix needs MultiplyPoint.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const
{
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaves out the fourth column, so translation has no effect on directions.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const
{
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::inverse() const
{
    const Minors n = ComputeMinors(*this);
    const double det = Determinant(n);
    // A singular matrix, or one whose determinant is infinite or NaN, has no usable inverse, and
    // callers get the zero matrix instead of an exception. The zero test is exact, so a nearly
    // singular matrix is still inverted.
    if (det == 0.0 || !std::isfinite(det)) return zero();
    const double inv = 1.0 / det;
    auto e = [this](int r, int c) { return static_cast<double>((*this)(r, c)); };
    double b[4][4];
    // These are the entries of the adjugate, which divided by the determinant give the inverse.
    // The first two columns use the c minors, the last two the s minors. For a diagonal of 2, 4,
    // 5, 1 the determinant is 40 and this entry is 4 * 5 = 20, giving 0.5.
    b[0][0] = (e(1, 1) * n.c5 - e(1, 2) * n.c4 + e(1, 3) * n.c3);
    b[0][1] = (-e(0, 1) * n.c5 + e(0, 2) * n.c4 - e(0, 3) * n.c3);
    b[0][2] = (e(3, 1) * n.s5 - e(3, 2) * n.s4 + e(3, 3) * n.s3);
    b[0][3] = (-e(2, 1) * n.s5 + e(2, 2) * n.s4 - e(2, 3) * n.s3);
    b[1][0] = (-e(1, 0) * n.c5 + e(1, 2) * n.c2 - e(1, 3) * n.c1);
    b[1][1] = (e(0, 0) * n.c5 - e(0, 2) * n.c2 + e(0, 3) * n.c1);
    b[1][2] = (-e(3, 0) * n.s5 + e(3, 2) * n.s2 - e(3, 3) * n.s1);
    b[1][3] = (e(2, 0) * n.s5 - e(2, 2) * n.s2 + e(2, 3) * n.s1);
    b[2][0] = (e(1, 0) * n.c4 - e(1, 1) * n.c2 + e(1, 3) * n.c0);
    b[2][1] = (-e(0, 0) * n.c4 + e(0, 1) * n.c2 - e(0, 3) * n.c0);
    b[2][2] = (e(3, 0) * n.s4 - e(3, 1) * n.s2 + e(3, 3) * n.s0);
    b[2][3] = (-e(2, 0) * n.s4 + e(2, 1) * n.s2 - e(2, 3) * n.s0);
    b[3][0] = (-e(1, 0) * n.c3 + e(1, 1) * n.c1 - e(1, 2) * n.c0);
    b[3][1] = (e(0, 0) * n.c3 - e(0, 1) * n.c1 + e(0, 2) * n.c0);
    b[3][2] = (-e(3, 0) * n.s3 + e(3, 1) * n.s1 - e(3, 2) * n.s0);
    b[3][3] = (e(2, 0) * n.s3 - e(2, 1) * n.s1 + e(2, 2) * n.s0);
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r(row, col) = static_cast<float>(b[row][col] * inv);
    return r;
}

// For a pure rotation this equals the inverse at much lower cost.
Matrix4x4 Matrix4x4::transpose() const
{
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r(row, col) = (*this)(col, row);
    return r;
}

float Matrix4x4::determinant() const
{
    return static_cast<float>(Determinant(ComputeMinors(*this)));
}

Vector4 Matrix4x4::GetColumn(int index) const
{
    CheckIndex(index, "column");
    const float* c = m + index * 4;
    return {c[0], c[1], c[2], c[3]};
}

void Matrix4x4::SetColumn(int index, const Vector4& column)
{
    CheckIndex(index, "column");
    float* c = m + index * 4;
    c[0] = column.x;
    c[1] = column.y;
    c[2] = column.z;
    c[3] = column.w;
}

Vector4 Matrix4x4::GetRow(int index) const
{
    CheckIndex(index, "row");
    // Neighbours in a row lie four floats apart, while a column is contiguous.
    return {m[index], m[4 + index], m[8 + index], m[12 + index]};
}

// fov is the full vertical angle in degrees. The camera looks along -z, and the -1 in the bottom
// row makes w equal to -z. With zNear = 1 and zFar = 3, z = -1 maps to depth -1 and z = -3 to
// depth 1.
Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar)
{
    const float f = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    const float depth = zNear - zFar;
    // Starts from zero because the bottom-right element has to be 0 here, not 1.
    Matrix4x4 r = zero();
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    r(2, 2) = (zFar + zNear) / depth;
    r(2, 3) = 2.0f * zFar * zNear / depth;
    r(3, 2) = -1.0f;
    return r;
}

// Maps the box to [-1, 1] on each axis, with -zNear going to -1 and -zFar to 1. Opposite sides
// must differ, or the divisions are by zero.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix4x4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

// Gives a placement, not a view matrix: the local origin lands at from.
Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up)
{
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b)
{
    Matrix4x4 r = Matrix4x4::zero();
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a(row, k) * b(k, col);
            r(row, col) = sum;
        }
    return r;
}

// Keeps w without dividing by it; w = 1 applies the translation, w = 0 cancels it.
Vector4 operator*(const Matrix4x4& a, const Vector4& v)
{
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

} // namespace engine
