#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/services/GamesServiceTypes.h"

namespace engine {

class GamesServiceCore;

// The leaderboards of the games-service stand-in: one file per leaderboard in the cloud folder (under
// FOLDER_NAME), shared by every player of the cloud. Ids must be in the catalog; unknown ids fail and are
// logged. A damaged file fails the request, is logged and is left as it is.
class GamesLeaderboards
{
public:
    static constexpr const char* FOLDER_NAME = "leaderboards";

    explicit GamesLeaderboards(GamesServiceCore& core) : m_core(core) {}
    GamesLeaderboards(const GamesLeaderboards&) = delete;
    GamesLeaderboards& operator=(const GamesLeaderboards&) = delete;

    // Keeps the player's best score; a better score counts from the time it was reached. False while signed
    // out, for an unknown leaderboard, a scripted failure or a damaged file.
    void ReportScore(std::string leaderboardId, std::int64_t score, std::function<void(bool)> callback);
    // rowCount rows from the top, or around the player's own rank (from the top when the player has no
    // score). Ranks follow the score, higher first; of equal scores, the one reached first ranks higher.
    // NotAuthorized while signed out, Timeout for a scripted failure, InternalError for an unknown
    // leaderboard, a rowCount below 1 or a damaged file.
    void LoadScores(std::string leaderboardId, LeaderboardStart start, int rowCount,
                    std::function<void(const LeaderboardScoreData&)> callback);

private:
    GamesServiceCore& m_core;
};

} // namespace engine
