/*
 * Commits a save to an opened cloud saved game from the constructor, with a description and the
 * played time as its metadata. The constructor that takes the game data delegates to the one that
 * takes text, which builds the update and sends the bytes.
 */
#include "game/services/gamesservice/WaitForWrite.h"

#include <chrono>
#include <cstdint>
#include <vector>

#include <fmt/format.h>

#include "engine/runtime/Application.h"
#include "engine/services/GamesService.h"
#include "game/data/GameData.h"
#include "game/services/detail/Platform.h"

namespace Vexmoor {

namespace {

constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
constexpr std::int64_t SECONDS_PER_DAY = 86'400;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t DAYS_TO_UNIX_EPOCH = 719'162;

} // namespace

std::string WaitForWrite::Description()
{
    const std::int64_t seconds = engine::Calendar::NowTicks() / TICKS_PER_SECOND;
    const std::int64_t days = seconds / SECONDS_PER_DAY;
    const std::int64_t secondOfDay = seconds % SECONDS_PER_DAY;
    // sys_days counts from 1970-01-01, so the day number is shifted first: day 719'163 becomes 1,
    // which is 1970-01-02.
    const std::chrono::year_month_day date{
        std::chrono::sys_days{std::chrono::days{days - DAYS_TO_UNIX_EPOCH}}};
    // A secondOfDay of 3'725 gives 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, printed as
    // 01:02:05.
    return fmt::format("Auto save at {:02}/{:02}/{:04} {:02}:{:02}:{:02}",
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       static_cast<int>(date.year()), secondOfDay / 3600, secondOfDay / 60 % 60,
                       secondOfDay % 60);
}

WaitForWrite::WaitForWrite(const engine::SavedGameMetadata& metadata, Data::GameData& gameData)
    : WaitForWrite(metadata, gameData.GetSaveData(), gameData.PlayedTime())
{
}

WaitForWrite::WaitForWrite(const engine::SavedGameMetadata& metadata, const std::string& data,
                           TimeSpan playedTime)
{
    engine::SavedGameMetadataUpdate update;
    update.description = Description();
    // Any part of a millisecond is cut off, not rounded.
    update.playedTime = std::chrono::duration_cast<std::chrono::milliseconds>(playedTime);
    Services::detail::Games().CommitSavedGame(
        metadata, std::move(update), std::vector<std::uint8_t>(data.begin(), data.end()),
        [flag = CompletionFlag()](engine::SavedGameRequestStatus, const engine::SavedGameMetadata&) {
            *flag = true;
        });
}

} // namespace Vexmoor
