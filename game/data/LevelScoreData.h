#pragma once

#include <cstdint>

#include "game/core/TimeSpan.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor::Data {

// One score row of a level difficulty: the points and the run's duration in seconds. Rows order by
// points, the higher first.
class LevelScoreData
{
public:
    std::int64_t points = 0;
    double time = 0.0;

    LevelScoreData() = default;
    LevelScoreData(std::int64_t scorePoints, TimeSpan runTime);

    std::int64_t Points() const { return points; }
    // The duration as a time span; zero when the saved seconds are not a usable number.
    TimeSpan Time() const;

    // Negative when this row comes first (more points), positive when `other` does, 0 for equal points.
    int CompareTo(const LevelScoreData& other) const;
    static int Compare(const LevelScoreData& x, const LevelScoreData& y) { return x.CompareTo(y); }

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor::Data
