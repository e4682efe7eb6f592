#pragma once

#include <utility>
#include <vector>

#include "engine/math/Vector3.h"

namespace Vexmoor {

// A cubic Bezier curve over a run of four points of an array.
struct Bezier
{
    std::vector<engine::Vector3> points;

    explicit Bezier(std::vector<engine::Vector3> curvePoints) : points(std::move(curvePoints)) {}

    // The point at t (clamped to [0, 1]) of the curve over points[startIndex] .. points[startIndex + 3].
    // Throws IndexOutOfRangeException unless all four indices lie inside the array.
    engine::Vector3 Evaluate(float t, int startIndex) const;
};

} // namespace Vexmoor
