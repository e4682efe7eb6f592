#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/TimeSpan.h"
#include "game/data/GameDifficulty.h"
#include "game/data/LevelScoreData.h"

namespace Vexmoor::Data {

// One difficulty of a level: unlocked, completed, and its best scores (at most MAX_SCORES, best
// first).
class DifficultyData
{
public:
    static constexpr std::size_t MAX_SCORES = 10;

    GameDifficulty type = GameDifficulty::Normal;
    bool isUnlock = false;
    bool isCompleted = false;
    std::vector<LevelScoreData> scores;

    DifficultyData() = default;
    // Locked, not completed, no scores.
    explicit DifficultyData(GameDifficulty difficulty) : type(difficulty) {}

    GameDifficulty Type() const { return type; }
    bool IsUnlock() const { return isUnlock; }
    bool IsLock() const { return !isUnlock; }
    bool IsComplete() const { return isCompleted; }
    bool IsUnComplete() const { return !isCompleted; }

    // The first unlock also clears the completion; an unlocked record is left as it is.
    void Unlock();
    // Marks the difficulty completed and adds the score. Throws CompleteLevelException naming levelId
    // when the difficulty is locked (nothing changes).
    void Complete(std::string_view levelId, std::int64_t score, TimeSpan time);
    // Adds a score row: the list stays best first and keeps the MAX_SCORES best rows (rows of equal
    // points keep the order they came in), so a score lower than every row of a full list is not kept.
    void AddScore(std::int64_t score, TimeSpan time);
    // Sorts the rows best first and keeps the MAX_SCORES best (for lists read from a saved game).
    void KeepBestScores();
    // The first row when the difficulty is unlocked, completed and has one; otherwise (-1, zero).
    std::pair<std::int64_t, TimeSpan> GetBestScore() const;

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor::Data
