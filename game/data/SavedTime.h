#pragma once

#include "game/core/TimeSpan.h"

namespace Vexmoor::Data {

// Seconds beyond this many (about 28,500 years) do not fit a time span.
inline constexpr double MAX_SPAN_SECONDS = 9.0e11;

// Whether a saved number of seconds can be a time the game has counted: finite, not negative and within
// what a time span holds.
bool IsUsableSeconds(double seconds);

// Saved seconds as a time span; zero for a number that is not finite or lies beyond what a span holds.
TimeSpan TimeSpanOfSeconds(double seconds);

} // namespace Vexmoor::Data
