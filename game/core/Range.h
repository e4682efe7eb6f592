#pragma once

namespace Vexmoor {

// A plain pair of a start and an end value.
template <class T> struct Range
{
    T start{};
    T end{};

    constexpr Range() = default;
    constexpr Range(T startValue, T endValue) : start(startValue), end(endValue) {}
};

} // namespace Vexmoor
