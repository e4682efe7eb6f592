#include "engine/math/Vector4.h"

#include "engine/core/Exceptions.h"
#include "engine/math/Mathf.h"

#include <string>

namespace engine {

Vector4 Vector4::normalized() const
{
    const float mag = magnitude();
    if (mag > 1e-5f) return *this / mag;
    return zero();
}

float& Vector4::operator[](int index)
{
    switch (index) {
    case 0:
        return x;
    case 1:
        return y;
    case 2:
        return z;
    case 3:
        return w;
    default:
        throw IndexOutOfRangeException("Invalid Vector4 index " + std::to_string(index) +
                                       " (expected 0 to 3)");
    }
}

float Vector4::operator[](int index) const
{
    return const_cast<Vector4&>(*this)[index];
}

float Vector4::Distance(const Vector4& a, const Vector4& b)
{
    return (a - b).magnitude();
}

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t)
{
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

} // namespace engine
