#pragma once

#include <cstddef>
#include <utility>

#include "engine/math/MathTolerances.h"

// The component-wise operations that Vector2, Vector3 and Vector4 share, written once. Each vector
// type lists its components in index order:
//   static constexpr std::array<float V::*, N> Components();
// and its public operations forward here. Every operation works component by component in index
// order, exactly as the written-out expressions would (a dot product adds the products from the
// first component on).
namespace engine::detail {

// Calls f with each component (a pointer to member) in index order, unrolled.
template <class V, class F> constexpr void EachComponent(F&& f)
{
    constexpr auto components = V::Components();
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (f(components[I]), ...);
    }
    (std::make_index_sequence<components.size()>{});
}

template <class V> constexpr V VectorAdd(V a, const V& b)
{
    EachComponent<V>([&](float V::*c) { a.*c += b.*c; });
    return a;
}

template <class V> constexpr V VectorSubtract(V a, const V& b)
{
    EachComponent<V>([&](float V::*c) { a.*c -= b.*c; });
    return a;
}

template <class V> constexpr V VectorNegate(V a)
{
    EachComponent<V>([&](float V::*c) { a.*c = -(a.*c); });
    return a;
}

template <class V> constexpr V VectorMultiply(V a, float d)
{
    EachComponent<V>([&](float V::*c) { a.*c *= d; });
    return a;
}

template <class V> constexpr V VectorDivide(V a, float d)
{
    EachComponent<V>([&](float V::*c) { a.*c /= d; });
    return a;
}

// Component by component.
template <class V> constexpr V VectorScale(V a, const V& b)
{
    EachComponent<V>([&](float V::*c) { a.*c *= b.*c; });
    return a;
}

template <class V> constexpr float VectorDot(const V& a, const V& b)
{
    constexpr auto components = V::Components();
    return [&]<std::size_t FIRST, std::size_t... REST>(std::index_sequence<FIRST, REST...>)
    {
        float sum = a.*components[FIRST] * b.*components[FIRST];
        ((sum += a.*components[REST] * b.*components[REST]), ...);
        return sum;
    }
    (std::make_index_sequence<components.size()>{});
}

template <class V> constexpr V VectorLerpUnclamped(V a, const V& b, float t)
{
    EachComponent<V>([&](float V::*c) { a.*c = a.*c + (b.*c - a.*c) * t; });
    return a;
}

// The smaller of each pair (a's component unless b's is smaller; a NaN in a gives b's).
template <class V> constexpr V VectorMin(V a, const V& b)
{
    EachComponent<V>([&](float V::*c) { a.*c = a.*c < b.*c ? a.*c : b.*c; });
    return a;
}

template <class V> constexpr V VectorMax(V a, const V& b)
{
    EachComponent<V>([&](float V::*c) { a.*c = a.*c > b.*c ? a.*c : b.*c; });
    return a;
}

// The direction mirrored by the plane of the normal: -2 (n . d) n + d.
template <class V> constexpr V VectorReflect(V direction, const V& normal)
{
    const float f = -2.0f * VectorDot(normal, direction);
    EachComponent<V>([&](float V::*c) { direction.*c = f * normal.*c + direction.*c; });
    return direction;
}

// Approximate: equal when the squared distance is below tolerance::EQUALITY_SQR_DISTANCE.
template <class V> constexpr bool VectorEquals(const V& a, const V& b)
{
    const V d = VectorSubtract(a, b);
    return VectorDot(d, d) < tolerance::EQUALITY_SQR_DISTANCE;
}

// The component at `index`; throws IndexOutOfRangeException for any other index.
[[noreturn]] void ThrowComponentIndex(const char* typeName, int index, std::size_t count);

template <class V> constexpr float V::*VectorComponent(int index, const char* typeName)
{
    constexpr auto components = V::Components();
    if (index < 0 || static_cast<std::size_t>(index) >= components.size())
        ThrowComponentIndex(typeName, index, components.size());
    return components[static_cast<std::size_t>(index)];
}

} // namespace engine::detail
