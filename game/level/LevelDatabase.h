#pragma once

#include <string_view>
#include <vector>

#include "game/core/Database.h"
#include "game/level/LevelSettings.h"

namespace Vexmoor {

// The ordered list of every level; its order is the order of the home map and the level selector.
// The unlock queries read the current game (GameData) and throw engine::InvalidOperationException
// without one.
class LevelDatabase final : public Database<LevelSettings>
{
public:
    // The first level whose id equals `id` ordinally ignoring case, else null.
    LevelSettings* GetLevelByID(std::string_view id) const;
    // The index of the first level whose id equals `level.id` ordinally and case-sensitively, else -1.
    int IndexOf(const LevelSettings& level) const;
    // The last unlocked level in list order, else null.
    LevelSettings* GetLastUnlockLevel() const;
    // Every unlocked level, in list order.
    std::vector<LevelSettings*> GetUnlockLevels() const;
};

} // namespace Vexmoor
