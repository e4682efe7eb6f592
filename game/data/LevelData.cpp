/*
 * Answers and changes the state of one level through its list of difficulty records.
 * TryGetDifficulty is the shared lookup; a difficulty without a record counts as locked and not
 * completed, and Unlock is what adds one. Unlocking therefore has to come before completing.
 */
#include "game/data/LevelData.h"

#include "engine/core/FieldVisitor.h"
#include "game/core/StringUtility.h"
#include "game/data/CompleteLevelException.h"

namespace Vexmoor::Data {

bool LevelData::Equals(std::string_view other) const
{
    return StringUtility::Equals(id, other, StringComparison::OrdinalIgnoreCase);
}

void LevelData::Unlock(std::span<const GameDifficulty> difficulties)
{
    for (GameDifficulty type : difficulties) {
        DifficultyData* record = nullptr;
        // An existing record is reused, so unlocking again adds no duplicate.
        if (!TryGetDifficulty(type, record)) record = &difficulty.emplace_back(type);
        record->Unlock();
    }
}

bool LevelData::IsUnlock(GameDifficulty type) const
{
    const DifficultyData* record = nullptr;
    return TryGetDifficulty(type, record) && record->IsUnlock();
}

bool LevelData::IsUnlock(std::span<const GameDifficulty> difficulties) const
{
    // The sizes must match too: with records for Normal and Hard, asking for Normal alone answers
    // false. An empty request is also false.
    if (difficulties.empty() || difficulty.size() != difficulties.size()) return false;
    for (GameDifficulty type : difficulties)
        if (!IsUnlock(type)) return false;
    return true;
}

void LevelData::Complete(GameDifficulty type, int points, TimeSpan time)
{
    DifficultyData* record = nullptr;
    // Completing never creates a record; a missing one is an error that carries the level's id.
    if (!TryGetDifficulty(type, record)) throw CompleteLevelException(id);
    record->Complete(id, points, time);
}

bool LevelData::IsCompleted(GameDifficulty type) const
{
    const DifficultyData* record = nullptr;
    return TryGetDifficulty(type, record) && record->IsComplete();
}

// One completed difficulty is enough here, whereas the list form of IsUnlock needs all of them.
bool LevelData::IsCompleted(std::span<const GameDifficulty> difficulties) const
{
    for (GameDifficulty type : difficulties)
        if (IsCompleted(type)) return true;
    return false;
}

bool LevelData::TryGetDifficulty(GameDifficulty type, DifficultyData*& data)
{
    for (DifficultyData& record : difficulty)
        if (record.type == type) {
            data = &record;
            return true;
        }
    // The pointer is cleared on failure, so a caller never keeps an old one.
    data = nullptr;
    return false;
}

bool LevelData::TryGetDifficulty(GameDifficulty type, const DifficultyData*& data) const
{
    for (const DifficultyData& record : difficulty)
        if (record.type == type) {
            data = &record;
            return true;
        }
    data = nullptr;
    return false;
}

void LevelData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "id", id);
    engine::Field(visitor, "difficulty", difficulty);
    engine::Field(visitor, "isDestroy", isDestroy);
    engine::Field(visitor, "isHide", isHide);
}

} // namespace Vexmoor::Data
