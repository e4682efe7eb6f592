#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// A half-line from origin along direction. The constructor normalises the direction.
struct Ray
{
    Vector3 origin;
    Vector3 direction;

    constexpr Ray() = default;
    Ray(const Vector3& originValue, const Vector3& directionValue)
        : origin(originValue), direction(directionValue.normalized())
    {
    }

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
