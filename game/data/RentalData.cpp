/*
 * Keeps a rental as two tick bounds: starting one writes both from a single clock reading, and the
 * check compares a fresh reading with the end alone.
 */
#include "game/data/RentalData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"

namespace Vexmoor::Data {

void RentalData::Rental(float duration)
{
    const std::int64_t now = engine::Calendar::NowTicks();
    // The finite test comes first because clamp would let NaN through to the integer cast;
    // infinity therefore gives 0, not MAX_DURATION.
    const double seconds =
        std::isfinite(duration) ? std::clamp(static_cast<double>(duration), 0.0, MAX_DURATION) : 0.0;
    startTime = now;
    endTime = now + static_cast<std::int64_t>(seconds * static_cast<double>(engine::TICKS_PER_SECOND));
}

bool RentalData::IsRental() const
{
    return engine::Calendar::NowTicks() < endTime;
}

void RentalData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "startTime", startTime);
    engine::Field(visitor, "endTime", endTime);
}

} // namespace Vexmoor::Data
