/*
 * Builds, reads back and blends rotations held as quaternions. Angles enter and leave in degrees,
 * and the trigonometry works on half angles in radians, largely in double before narrowing to
 * float. LookRotation forms a basis for FromBasis and falls back on FromToRotation when up gives
 * no usable sideways axis. RotateTowards measures with Angle and moves with SlerpUnclamped. The
 * blends flip the sign of one input when needed and finish with normalized(), so callers get unit
 * quaternions.
 */
#include "engine/math/Quaternion.h"

#include "engine/math/MathTolerances.h"
#include "engine/math/Mathf.h"
#include "engine/math/VectorOps.h"

#include <cmath>

namespace engine {

namespace {

constexpr double DEG2RAD = 3.14159265358979323846 / 180.0;
constexpr double RAD2DEG = 180.0 / 3.14159265358979323846;

// An angle in degrees wrapped into [0, 360) as a float.
float WrapDegrees(double degrees)
{
    // fmod keeps the sign of its input, so -90 stays -90 here and the next line lifts it to 270.
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    const float f = static_cast<float>(r);
    // A tiny negative such as -1e-9 becomes just under 360 as a double but rounds to 360.0f, which
    // lies outside the range, so it wraps to 0.
    return f >= 360.0f ? 0.0f : f;
}

// The three vectors must be unit length and mutually perpendicular. Each branch takes a root for
// one large component, with s four times that component, and divides sums or differences of
// off-diagonal elements by s for the rest. Using the trace branch alone would divide by zero on a
// half turn, where w is 0. A half turn about x has m00 = 1 and m11 = m22 = -1, so the second
// branch gets s = 4 and x = 1.
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward)
{
    // Columns of the rotation matrix are right, up, forward.
    const double m00 = right.x, m10 = right.y, m20 = right.z;
    const double m01 = up.x, m11 = up.y, m21 = up.z;
    const double m02 = forward.x, m12 = forward.y, m22 = forward.z;
    const double trace = m00 + m11 + m22;
    double x, y, z, w;
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        w = 0.25 * s;
        x = (m21 - m12) / s;
        y = (m02 - m20) / s;
        z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        w = (m21 - m12) / s;
        x = 0.25 * s;
        y = (m01 + m10) / s;
        z = (m02 + m20) / s;
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        w = (m02 - m20) / s;
        x = (m01 + m10) / s;
        y = 0.25 * s;
        z = (m12 + m21) / s;
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        w = (m10 - m01) / s;
        x = (m02 + m20) / s;
        y = (m12 + m21) / s;
        z = 0.25 * s;
    }
    return Quaternion(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                      static_cast<float>(w))
        .normalized();
}

// A unit vector perpendicular to the unit vector v.
Vector3 AnyPerpendicular(const Vector3& v)
{
    Vector3 axis = Vector3::Cross(v, Vector3::right());
    // When v lies almost along the x axis the first cross product vanishes; v is then far from the
    // y axis, so the second one cannot vanish too.
    if (axis.sqrMagnitude() < tolerance::AXIS_CROSS_SQR) axis = Vector3::Cross(v, Vector3::up());
    return axis.normalized();
}

} // namespace

Vector3 Quaternion::eulerAngles() const
{
    double qx = x, qy = y, qz = z, qw = w;
    const double length = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    // The length is divided out below, so a quaternion that is not unit length still gives correct
    // angles; only zero length has no answer.
    if (length == 0.0) return Vector3::zero();
    qx /= length;
    qy /= length;
    qz /= length;
    qw /= length;

    // Elements of the rotation matrix R = Ry * Rx * Rz.
    const double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double r02 = 2.0 * (qx * qz + qw * qy);
    const double r10 = 2.0 * (qx * qy + qw * qz);
    const double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double r20 = 2.0 * (qx * qz - qw * qy);
    const double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    const double sinPitch = 2.0 * (qw * qx - qy * qz); // -R12

    double pitch, yaw, roll;
    // Away from the poles r10 and r11 are cos(pitch) times the sine and cosine of roll, so their
    // root is cos(pitch). Using atan2 for pitch stays accurate near 90 degrees, where asin loses
    // precision.
    if (std::fabs(sinPitch) < tolerance::EULER_POLE_SIN) {
        pitch = std::atan2(sinPitch, std::sqrt(r10 * r10 + r11 * r11));
        yaw = std::atan2(r02, r22);
        roll = std::atan2(r10, r11);
    } else {
        // With cos(pitch) at 0, r02, r22, r10 and r11 all vanish, and yaw and roll turn about the
        // same axis. Roll is fixed at 0 and yaw is read from the elements that remain.
        pitch = sinPitch > 0.0 ? 3.14159265358979323846 / 2.0 : -3.14159265358979323846 / 2.0;
        yaw = std::atan2(-r20, r00);
        roll = 0.0;
    }
    return {WrapDegrees(pitch * RAD2DEG), WrapDegrees(yaw * RAD2DEG), WrapDegrees(roll * RAD2DEG)};
}

Quaternion Quaternion::normalized() const
{
    const float mag = std::sqrt(Dot(*this, *this));
    if (mag < Mathf::Epsilon) return identity();
    return {x / mag, y / mag, z / mag, w / mag};
}

float& Quaternion::operator[](int index)
{
    return this->*detail::VectorComponent<Quaternion>(index, "Quaternion");
}

float Quaternion::operator[](int index) const
{
    return this->*detail::VectorComponent<Quaternion>(index, "Quaternion");
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const
{
    const Quaternion q = normalized();
    // Rounding can leave w slightly outside [-1, 1], where acos returns NaN. A w of -0.5 gives
    // acos 120 degrees and so an angle of 240.
    const double cosHalf = q.w < -1.0f ? -1.0 : (q.w > 1.0f ? 1.0 : static_cast<double>(q.w));
    angle = static_cast<float>(2.0 * std::acos(cosHalf) * RAD2DEG);
    const double sinHalf = std::sqrt(1.0 - cosHalf * cosHalf);
    // The vector part is too short to give a reliable direction. The angle, already written, is
    // then close to 0 or 360, so the choice of axis hardly matters.
    if (sinHalf < tolerance::ANGLE_AXIS_SIN_HALF) {
        axis = Vector3::right();
        return;
    }
    axis = Vector3(static_cast<float>(q.x / sinHalf), static_cast<float>(q.y / sinHalf),
                   static_cast<float>(q.z / sinHalf))
               .normalized();
}

Quaternion Quaternion::Euler(float xAngle, float yAngle, float zAngle)
{
    // A quaternion stores the sine and cosine of half the angle. Euler(0, 90, 0) has hy at 45
    // degrees, giving y and w of about 0.7071.
    const double hx = xAngle * DEG2RAD * 0.5;
    const double hy = yAngle * DEG2RAD * 0.5;
    const double hz = zAngle * DEG2RAD * 0.5;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // qy * qx * qz, expanded.
    return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis)
{
    const Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    const double half = angle * DEG2RAD * 0.5;
    const float s = static_cast<float>(std::sin(half));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up)
{
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up.normalized(), f);
    // A very short cross product means up and forward are nearly parallel, and normalising it
    // would yield an arbitrary right axis.
    if (r.sqrMagnitude() < tolerance::PARALLEL_SQR) return FromToRotation(Vector3::forward(), f);
    r = r.normalized();
    // f and r are already perpendicular unit vectors, so u needs no normalising. This is the
    // requested up with its component along f removed.
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to)
{
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    const float d = Vector3::Dot(a, b);
    // For opposite directions both the cross product and 1 + d approach zero, leaving nothing to
    // normalise. A w of 0 with a unit axis is exactly a half turn.
    if (d < -tolerance::OPPOSITE_DOT) {
        const Vector3 axis = AnyPerpendicular(a);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    const Vector3 c = Vector3::Cross(a, b);
    // Adding 1 to the dot product halves the angle without trigonometry. From x to y, c is (0, 0,
    // 1) and d is 0, which normalises to z = w = 0.7071, a 90 degree turn about z.
    return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quaternion Quaternion::Inverse(const Quaternion& rotation)
{
    const float n = Dot(rotation, rotation);
    // Dividing the conjugate by the squared length inverts quaternions of any non-zero length: w =
    // 2 gives n = 4 and w = 0.5. Zero has no inverse and is returned unchanged.
    if (n == 0.0f) return rotation;
    return {-rotation.x / n, -rotation.y / n, -rotation.z / n, rotation.w / n};
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t)
{
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t)
{
    double d = Dot(a, b);
    double sign = 1.0;
    // q and -q are the same rotation, so a negative dot product means b's negation is nearer. The
    // flip is applied to wb later, and theta is measured on the short arc.
    if (d < 0.0) {
        d = -d;
        sign = -1.0;
    }
    double wa, wb;
    // As the inputs converge sinTheta approaches 0 and the divisions below lose their meaning;
    // linear weights are practically identical there.
    if (d > tolerance::SLERP_LINEAR_DOT) {
        wa = 1.0 - t;
        wb = t;
    } else {
        const double theta = std::acos(d);
        const double sinTheta = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    wb *= sign;
    return Quaternion(static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
                      static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w))
        .normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t)
{
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t)
{
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float wa = 1.0f - t;
    const float wb = t * sign;
    // The weighted sum cuts across the arc and is shorter than unit length between the ends, so it
    // has to be normalised. Angular speed is therefore not constant, unlike Slerp.
    return Quaternion(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w)
        .normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta)
{
    const float angle = Angle(from, to);
    // Avoids a division by zero below when the rotations already match.
    if (angle == 0.0f) return to;
    // The step becomes a fraction of the whole angle: 30 degrees out of 90 gives t = 1/3. The cap
    // at 1 prevents overshoot, and the unclamped blend lets a negative fraction turn away.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b)
{
    // The angle of the relative rotation conj(a) * b, from its vector part and w (accurate for small angles).
    const double ax = -a.x, ay = -a.y, az = -a.z, aw = a.w;
    const double rx = aw * b.x + ax * b.w + ay * b.z - az * b.y;
    const double ry = aw * b.y + ay * b.w + az * b.x - ax * b.z;
    const double rz = aw * b.z + az * b.w + ax * b.y - ay * b.x;
    const double rw = aw * b.w - ax * b.x - ay * b.y - az * b.z;
    const double vectorLength = std::sqrt(rx * rx + ry * ry + rz * rz);
    // Taking |rw| makes q and -q count as one rotation and caps the result at 180. Input lengths
    // scale both atan2 arguments alike, so they cancel.
    return static_cast<float>(2.0 * std::atan2(vectorLength, std::fabs(rw)) * RAD2DEG);
}

} // namespace engine
