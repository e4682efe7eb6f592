/*
 * Gives the math tests failure messages that show component values, plus tolerant comparisons for
 * vectors and rotations. GoogleTest finds the PrintTo overloads by argument-dependent lookup, so
 * they have to sit in the namespace of the types they print. Near and SameRotation return an
 * AssertionResult meant for EXPECT_TRUE, which prints the attached message when the check fails.
 */
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

// Readable failure output for the math types.
namespace engine {

inline void PrintTo(const Vector2& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector3& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Vector4& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os)
{
    *os << "Q(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os)
{
    *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

} // namespace engine

namespace mathtest {

// Compares the length of the difference, so the tolerance bounds the total distance and not each
// component: an error of 8e-5 on all three axes is about 1.39e-4 and fails the default.
inline ::testing::AssertionResult Near(const engine::Vector3& actual, const engine::Vector3& expected,
                                       float tolerance = 1e-4f)
{
    const float d = (actual - expected).magnitude();
    // A NaN distance makes this comparison false, so NaN components end in a failure.
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is " << d << " away from ("
           << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

inline ::testing::AssertionResult Near(const engine::Vector2& actual, const engine::Vector2& expected,
                                       float tolerance = 1e-4f)
{
    const float d = (actual - expected).magnitude();
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is " << d
                                         << " away from (" << expected.x << ", " << expected.y << ")";
}

// Same rotation: q and -q are the same rotation.
inline ::testing::AssertionResult SameRotation(const engine::Quaternion& actual,
                                               const engine::Quaternion& expected, float tolerance = 1e-5f)
{
    // For unit quaternions this is the cosine of half the angle between them, so the default
    // tolerance accepts about 0.5 degrees. Length is not tested: values above 1 pass too.
    const float dot = std::fabs(engine::Quaternion::Dot(actual, expected));
    if (dot >= 1.0f - tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "Q(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w
           << ") differs from Q(" << expected.x << ", " << expected.y << ", " << expected.z << ", "
           << expected.w << "), |dot| " << dot;
}

} // namespace mathtest
