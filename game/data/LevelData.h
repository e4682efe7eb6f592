#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/TimeSpan.h"
#include "game/data/DifficultyData.h"
#include "game/data/GameDifficulty.h"

namespace Vexmoor::Data {

// The saved progress of one level: its difficulties (unlocked, completed, best scores) and two flags
// that the game sets only when the record is made. Difficulty records are found by type, the first
// match in list order, and appended when an unlock asks for a missing one.
class LevelData
{
public:
    std::string id;
    std::vector<DifficultyData> difficulty;
    bool isDestroy = false;
    bool isHide = true;

    LevelData() = default;
    // A hidden level with no difficulties.
    explicit LevelData(std::string levelId) : id(std::move(levelId)) {}

    const std::string& ID() const { return id; }
    // The ids are equal ignoring letter case (ordinal).
    bool Equals(std::string_view other) const;

    bool IsHide() const { return isHide; }
    void Show() { isHide = false; }
    bool IsDestroy() const { return isDestroy; }
    void Destroy() { isDestroy = true; }
    bool IsPendingDestroy(std::span<const GameDifficulty> /*difficulties*/) const { return false; }

    // For each difficulty in order: finds or appends its record and unlocks it.
    void Unlock(std::span<const GameDifficulty> difficulties);
    // The difficulty's record exists and is unlocked / the negation.
    bool IsUnlock(GameDifficulty difficulty) const;
    bool IsLock(GameDifficulty difficulty) const { return !IsUnlock(difficulty); }
    // True only when the record holds exactly as many difficulty records as the list has entries (and
    // at least one), and every listed difficulty is unlocked.
    bool IsUnlock(std::span<const GameDifficulty> difficulties) const;
    // Completes the difficulty with the run's points and time. Throws CompleteLevelException naming
    // this level when the difficulty is not unlocked (nothing changes).
    void Complete(GameDifficulty difficulty, int points, TimeSpan time);
    // The difficulty's record exists and is completed.
    bool IsCompleted(GameDifficulty difficulty) const;
    // Any of the listed difficulties is completed.
    bool IsCompleted(std::span<const GameDifficulty> difficulties) const;
    // The record is missing or not completed.
    bool IsUnCompleted(GameDifficulty difficulty) const { return !IsCompleted(difficulty); }
    // The difficulty's record (valid until the next record is added to this level), or false.
    bool TryGetDifficulty(GameDifficulty type, DifficultyData*& data);
    bool TryGetDifficulty(GameDifficulty type, const DifficultyData*& data) const;

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor::Data
