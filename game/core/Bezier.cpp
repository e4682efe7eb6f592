/*
 * Evaluates one cubic segment of a point array by weighting its four points, after checking the
 * indices and clamping t.
 */
#include "game/core/Bezier.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/math/Mathf.h"

namespace Vexmoor {

engine::Vector3 Bezier::Evaluate(float t, int startIndex) const
{
    // The negative test comes first because the cast turns -1 into a huge unsigned value, and
    // adding 3 would wrap that round to 2.
    if (startIndex < 0 || static_cast<std::size_t>(startIndex) + 3 >= points.size())
        throw engine::IndexOutOfRangeException("Bezier.Evaluate: points " + std::to_string(startIndex) +
                                               " to " +
                                               std::to_string(static_cast<long long>(startIndex) + 3) +
                                               " are outside an array of " + std::to_string(points.size()));
    const float u = engine::Mathf::Clamp01(t);
    const float v = 1.0f - u;
    const auto start = static_cast<std::size_t>(startIndex);
    // The four weights sum to 1: at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    return points[start] * (v * v * v) + points[start + 1] * (3.0f * u * v * v) +
           points[start + 2] * (3.0f * u * u * v) + points[start + 3] * (u * u * u);
}

} // namespace Vexmoor
