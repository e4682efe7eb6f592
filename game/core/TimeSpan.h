#pragma once

#include <chrono>
#include <cstdint>
#include <ratio>

namespace Vexmoor {

// A duration in ticks of 100 ns, the unit of the game's saved times.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

} // namespace Vexmoor
