#pragma once

#include <cstdint>

namespace engine {
class FieldVisitor;
}

namespace Vexmoor::Data {

// The rental window of a weapon, in calendar ticks of local time (100 ns since 0001-01-01). A weapon
// never rented holds 0 and 0. A rental runs until its end by the device's local clock: setting the
// clock moves it, and nothing else ends it.
class RentalData
{
public:
    // The longest rental a duration can ask for (seconds, 100 years); longer ones are cut to it.
    static constexpr double MAX_DURATION = 100.0 * 365.0 * 24.0 * 3600.0;

    std::int64_t startTime = 0;
    std::int64_t endTime = 0;

    // Starts a rental of `duration` seconds from now (one reading of the local calendar clock). A
    // duration that is not a positive number gives an empty window, already over.
    void Rental(float duration);
    // The local now is strictly before the end of the window.
    bool IsRental() const;
    // The window's bounds, in ticks.
    std::int64_t Start() const { return startTime; }
    std::int64_t End() const { return endTime; }

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor::Data
