/*
 * Keeps numbers that are not finite or too large away from the integer cast to a time span.
 */
#include "game/data/SavedTime.h"

#include <chrono>
#include <cmath>

namespace Vexmoor::Data {

bool IsUsableSeconds(double seconds)
{
    return std::isfinite(seconds) && seconds >= 0.0 && seconds <= MAX_SPAN_SECONDS;
}

TimeSpan TimeSpanOfSeconds(double seconds)
{
    // Negative seconds within the limit do convert: -5 gives minus five seconds, though
    // IsUsableSeconds rejects it.
    if (!std::isfinite(seconds) || std::fabs(seconds) > MAX_SPAN_SECONDS) return TimeSpan::zero();
    return std::chrono::duration_cast<TimeSpan>(std::chrono::duration<double>(seconds));
}

} // namespace Vexmoor::Data
