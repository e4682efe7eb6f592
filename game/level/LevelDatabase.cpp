/*
 * Answers queries over the level list, mostly by handing a predicate to the search functions of
 * the Database base class. The unlock queries ask each level's IsUnlock, so their answers follow
 * the current game's saved records and can change between calls.
 */
#include "game/level/LevelDatabase.h"

#include <string>

#include "game/core/Utility.h"

namespace Vexmoor {

LevelSettings* LevelDatabase::GetLevelByID(std::string_view id) const
{
    return Search([id](const LevelSettings& level) { return Utility::StringCompare(level.id, id); });
}

int LevelDatabase::IndexOf(const LevelSettings& level) const
{
    const std::string& wanted = level.id;
    return Database<LevelSettings>::IndexOf(
        [&wanted](const LevelSettings& entry) { return entry.id == wanted; });
}

LevelSettings* LevelDatabase::GetLastUnlockLevel() const
{
    return SearchLast([](const LevelSettings& level) { return level.IsUnlock(); });
}

std::vector<LevelSettings*> LevelDatabase::GetUnlockLevels() const
{
    std::vector<LevelSettings*> levels;
    // A null entry is skipped, so the result may be shorter than the list and its positions are
    // not list indices.
    for (const engine::Ref<LevelSettings>& entry : GetElements())
        if (LevelSettings* level = entry.get(); level != nullptr && level->IsUnlock())
            levels.push_back(level);
    return levels;
}

} // namespace Vexmoor
