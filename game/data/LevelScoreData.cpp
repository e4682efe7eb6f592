#include "game/data/LevelScoreData.h"

#include <chrono>
#include <cmath>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Data {

namespace {
// Durations beyond this many seconds (about 29,000 years) do not fit a time span.
constexpr double MAX_SPAN_SECONDS = 9.0e11;
} // namespace

LevelScoreData::LevelScoreData(std::int64_t scorePoints, TimeSpan runTime)
    : points(scorePoints), time(std::chrono::duration<double>(runTime).count())
{
}

TimeSpan LevelScoreData::Time() const
{
    if (!std::isfinite(time) || std::fabs(time) > MAX_SPAN_SECONDS) return TimeSpan::zero();
    return std::chrono::duration_cast<TimeSpan>(std::chrono::duration<double>(time));
}

int LevelScoreData::CompareTo(const LevelScoreData& other) const
{
    if (points == other.points) return 0;
    return points > other.points ? -1 : 1;
}

void LevelScoreData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "points", points);
    engine::Field(visitor, "time", time);
}

} // namespace Vexmoor::Data
