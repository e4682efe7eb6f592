#pragma once

#include <memory>
#include <string>

#include "engine/services/GamesServiceTypes.h"
#include "game/services/gamesservice/BaseWaitFor.h"

namespace Vexmoor {

// Waits for one page of a leaderboard (public, all time): `rowCount` rows from the top or around the
// player. Scores is the page the service answered, with the player's own score (an invalid page when
// the request failed).
class WaitForLoadLeaderboard final : public BaseWaitFor
{
public:
    WaitForLoadLeaderboard(const std::string& id, engine::LeaderboardStart start, int rowCount);

    const engine::LeaderboardScoreData& Scores() const { return *m_scores; }

private:
    std::shared_ptr<engine::LeaderboardScoreData> m_scores;
};

} // namespace Vexmoor
