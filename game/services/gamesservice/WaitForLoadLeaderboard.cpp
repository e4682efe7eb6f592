/*
 * Requests one page of scores at construction and copies the answer into a page shared with the
 * callback. That page exists from the start, so Scores returns a default one until the answer
 * arrives.
 */
#include "game/services/gamesservice/WaitForLoadLeaderboard.h"

#include "engine/services/GamesService.h"
#include "game/services/detail/Platform.h"

namespace Vexmoor {

WaitForLoadLeaderboard::WaitForLoadLeaderboard(const std::string& id, engine::LeaderboardStart start,
                                               int rowCount)
    : m_scores(std::make_shared<engine::LeaderboardScoreData>())
{
    Services::detail::Games().LoadScores(
        id, start, rowCount,
        [flag = CompletionFlag(), scores = m_scores](const engine::LeaderboardScoreData& answer) {
            *scores = answer;
            *flag = true;
        });
}

} // namespace Vexmoor
