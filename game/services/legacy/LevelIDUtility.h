#pragma once

#include <string_view>

#include "game/services/legacy/LevelID.h"

namespace Vexmoor::Data::Legacy {

// The kinds of the older level numbering.
class LevelIDUtility
{
public:
    LevelIDUtility() = delete;

    // 1 to 65535.
    static bool IsStory(LevelID id);
    // 65536 to 131071.
    static bool IsSurvival(LevelID id);
    // Above 131071.
    static bool IsPractice(LevelID id);
    // The games-service leaderboard of an old level: the cemetery's for SurvivalCemetery, empty for any
    // other level.
    static std::string_view GetLeaderboard(LevelID id);
};

} // namespace Vexmoor::Data::Legacy
