/*
 * Keeps a run's duration as plain seconds, converts it back on demand, and compares rows for
 * ranking.
 */
#include "game/data/LevelScoreData.h"

#include <chrono>

#include "engine/core/FieldVisitor.h"
#include "game/data/SavedTime.h"

namespace Vexmoor::Data {

LevelScoreData::LevelScoreData(std::int64_t scorePoints, TimeSpan runTime)
    : points(scorePoints), time(std::chrono::duration<double>(runTime).count())
{
}

TimeSpan LevelScoreData::Time() const
{
    return TimeSpanOfSeconds(time);
}

int LevelScoreData::CompareTo(const LevelScoreData& other) const
{
    // The time breaks no tie: 500 points in 60 seconds and 500 in 90 compare as equal.
    if (points == other.points) return 0;
    return points > other.points ? -1 : 1;
}

void LevelScoreData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "points", points);
    engine::Field(visitor, "time", time);
}

} // namespace Vexmoor::Data
