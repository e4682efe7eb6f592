/*
 * Sorts old level ids into kinds by comparing their number with two thresholds; an id of 0 or
 * below belongs to none of them.
 */
#include "game/services/legacy/LevelIDUtility.h"

#include "game/services/GamesServiceIds.h"

namespace Vexmoor::Data::Legacy {

namespace {
// Each constant is the first id of its range and the exclusive end of the one before: 65535 is
// story, 65536 survival.
constexpr std::int32_t FIRST_SURVIVAL = 65536;
constexpr std::int32_t FIRST_PRACTICE = 131072;
} // namespace

bool LevelIDUtility::IsStory(LevelID id)
{
    const auto value = static_cast<std::int32_t>(id);
    return value >= 1 && value < FIRST_SURVIVAL;
}

bool LevelIDUtility::IsSurvival(LevelID id)
{
    const auto value = static_cast<std::int32_t>(id);
    return value >= FIRST_SURVIVAL && value < FIRST_PRACTICE;
}

bool LevelIDUtility::IsPractice(LevelID id)
{
    return static_cast<std::int32_t>(id) >= FIRST_PRACTICE;
}

std::string_view LevelIDUtility::GetLeaderboard(LevelID id)
{
    return id == LevelID::SurvivalCemetery ? GamesServiceIds::leaderboard_cemetery : std::string_view();
}

} // namespace Vexmoor::Data::Legacy
