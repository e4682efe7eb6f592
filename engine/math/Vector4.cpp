/*
 * Forwards normalising, checked indexing, distance and clamped interpolation of four-component
 * vectors to the shared templates, so that Vector4.h does not have to include VectorAlgorithms.h.
 */
#include "engine/math/Vector4.h"

#include "engine/math/VectorAlgorithms.h"

namespace engine {

Vector4 Vector4::normalized() const
{
    return detail::VectorNormalized(*this);
}

float& Vector4::operator[](int index)
{
    return this->*detail::VectorComponent<Vector4>(index, "Vector4");
}

float Vector4::operator[](int index) const
{
    return this->*detail::VectorComponent<Vector4>(index, "Vector4");
}

float Vector4::Distance(const Vector4& a, const Vector4& b)
{
    return detail::VectorDistance(a, b);
}

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t)
{
    return detail::VectorLerp(a, b, t);
}

} // namespace engine
