/*
 * Tracks unlocking, completion and a ranked score list for one difficulty. Complete checks the
 * lock, sets the flag and goes through AddScore, which sorts and trims the list after appending.
 * GetBestScore relies on that order and reads only the front row.
 */
#include "game/data/DifficultyData.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "game/data/CompleteLevelException.h"

namespace Vexmoor::Data {

void DifficultyData::Unlock()
{
    // Without this return, a repeated unlock would wipe an earlier completion.
    if (isUnlock) return;
    isUnlock = true;
    isCompleted = false;
}

void DifficultyData::Complete(std::string_view levelId, std::int64_t score, TimeSpan time)
{
    if (!isUnlock) throw CompleteLevelException(levelId);
    isCompleted = true;
    AddScore(score, time);
}

void DifficultyData::AddScore(std::int64_t score, TimeSpan time)
{
    scores.emplace_back(score, time);
    KeepBestScores();
}

void DifficultyData::KeepBestScores()
{
    // Stability keeps an appended row behind those it ties with, so a newcomer equal to the lowest
    // of ten rows lands eleventh and is cut.
    std::stable_sort(scores.begin(), scores.end(),
                     [](const LevelScoreData& a, const LevelScoreData& b) { return a.CompareTo(b) < 0; });
    if (scores.size() > MAX_SCORES) scores.resize(MAX_SCORES);
}

std::pair<std::int64_t, TimeSpan> DifficultyData::GetBestScore() const
{
    if (isUnlock && isCompleted && !scores.empty()) return {scores.front().Points(), scores.front().Time()};
    // The -1 tells "no result" apart from a real score of 0.
    return {-1, TimeSpan::zero()};
}

void DifficultyData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "type", type);
    engine::Field(visitor, "isUnlock", isUnlock);
    engine::Field(visitor, "isCompleted", isCompleted);
    engine::Field(visitor, "scores", scores);
}

} // namespace Vexmoor::Data
