/*
 * Keeps one score per player in each leaderboard's file and works out ranks when a page is asked
 * for. ReportScore stores scores in the order they were reached, and FillPage relies on that order
 * to settle ties, so the two must change together. Both requests run as work handed to the core,
 * hold its mutex during the checks and the file access, and post their answer afterwards. No
 * scores stay in memory between requests.
 */
#include "engine/services/GamesLeaderboards.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/GamesServiceCore.h"
#include "engine/services/GamesServiceFiles.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

using Operation = GamesServiceOperation;

bool HasLeaderboard(const GamesServiceCatalog& catalog, const std::string& id)
{
    return std::any_of(catalog.leaderboards.begin(), catalog.leaderboards.end(),
                       [&](const LeaderboardDefinition& definition) { return definition.id == id; });
}

// Scores in the order they were reached; the ranking sorts them.
std::vector<StoredScore> ReadScores(const std::filesystem::path& file)
{
    // A leaderboard without a file has no scores yet: an empty list, not an error.
    if (std::optional<std::string> text = Files::ReadAllText(file))
        return GamesServiceFiles::ParseScores(*text, file);
    return {};
}

// Fills the page from the scores of the leaderboard, ranked.
void FillPage(LeaderboardScoreData& page, std::vector<StoredScore> scores, const std::string& player,
              LeaderboardStart start, int rowCount)
{
    // The sort has to be stable, as equal scores are told apart by their place in the file alone.
    // A 50, B 70, C 50 become B, A, C with ranks 1, 2 and 3.
    std::stable_sort(scores.begin(), scores.end(),
                     [](const StoredScore& a, const StoredScore& b) { return a.score > b.score; });
    const auto count = static_cast<std::ptrdiff_t>(scores.size());
    const auto own = std::find_if(scores.begin(), scores.end(),
                                  [&](const StoredScore& entry) { return entry.player == player; });
    auto entryAt = [&](std::ptrdiff_t index) {
        const StoredScore& stored = scores[static_cast<std::size_t>(index)];
        return LeaderboardScore{page.id, stored.player, stored.score, index + 1};
    };
    std::ptrdiff_t first = 0;
    if (own != scores.end()) {
        // Set even when the player's own row falls outside the page; without a score it is left as
        // it was.
        page.playerScore = entryAt(own - scores.begin());
        // Half the rows go above the player, then the page is pulled back into the list. With 10
        // scores and 5 rows, index 8 gives min(8 - 2, 10 - 5) = 5, so ranks 6 to 10; index 1 gives
        // -1, raised to 0. The limit of 0 comes last because count - rowCount is negative when
        // there are fewer scores than rows.
        if (start == LeaderboardStart::PlayerCentered)
            first = std::max<std::ptrdiff_t>(
                0, std::min<std::ptrdiff_t>((own - scores.begin()) - rowCount / 2, count - rowCount));
    }
    for (std::ptrdiff_t i = first; i < std::min<std::ptrdiff_t>(first + rowCount, count); ++i)
        page.scores.push_back(entryAt(i));
    page.approximateCount = count;
    page.status = ResponseStatus::Success;
}

} // namespace

void GamesLeaderboards::ReportScore(std::string leaderboardId, std::int64_t score,
                                    std::function<void(bool)> callback)
{
    m_core.Enqueue(
        Operation::ReportScore, [this, id = std::move(leaderboardId), score, callback = std::move(callback)] {
            bool done = false;
            {
                std::lock_guard lock(m_core.mutex());
                const std::optional<std::string> player = m_core.SignedInPlayer();
                if (!player || m_core.TakeFailure(Operation::ReportScore)) {
                    done = false;
                } else if (!HasLeaderboard(m_core.catalog(), id)) {
                    Debug::LogWarning(std::string(GamesServiceCore::LOG_PREFIX) + "unknown leaderboard '" +
                                      id + "'");
                } else {
                    const std::filesystem::path file = m_core.cloudFolder() / FOLDER_NAME / (id + ".json");
                    try {
                        // Read, changed and written back under one hold of the lock, so two
                        // reports made through this core cannot overwrite each other's result.
                        std::vector<StoredScore> scores = ReadScores(file);
                        auto own = std::find_if(scores.begin(), scores.end(), [&](const StoredScore& entry) {
                            return entry.player == *player;
                        });
                        // An equal or lower score leaves the file alone and still answers true.
                        // The end() test comes first, as own must not be dereferenced without it.
                        if (own == scores.end() || own->score < score) {
                            // The better score goes to the end instead of replacing the old one in
                            // place, which puts it behind equal scores reached earlier. With A 50,
                            // B 60 in the file, A reporting 60 gives B 60, A 60, and B keeps rank
                            // 1.
                            if (own != scores.end()) scores.erase(own);
                            scores.push_back({*player, score});
                            Files::WriteAllText(file, GamesServiceFiles::FormatScores(scores));
                        }
                        done = true;
                    } catch (const std::exception& error) {
                        GamesServiceCore::LogFailure("reporting a score to '" + id + "'", error);
                    }
                }
            }
            m_core.Post(callback, done);
        });
}

void GamesLeaderboards::LoadScores(std::string leaderboardId, LeaderboardStart start, int rowCount,
                                   std::function<void(const LeaderboardScoreData&)> callback)
{
    m_core.Enqueue(Operation::LoadScores, [this, id = std::move(leaderboardId), start, rowCount,
                                           callback = std::move(callback)] {
        LeaderboardScoreData page;
        page.id = id;
        {
            std::lock_guard lock(m_core.mutex());
            const std::optional<std::string> player = m_core.SignedInPlayer();
            if (!player) {
                page.status = ResponseStatus::NotAuthorized;
            } else if (m_core.TakeFailure(Operation::LoadScores)) {
                page.status = ResponseStatus::Timeout;
            } else if (!HasLeaderboard(m_core.catalog(), id) || rowCount < 1) {
                Debug::LogWarning(std::string(GamesServiceCore::LOG_PREFIX) +
                                  (rowCount < 1 ? "a page of scores needs at least 1 row"
                                                : "unknown leaderboard '" + id + "'"));
                page.status = ResponseStatus::InternalError;
            } else {
                try {
                    // ReadScores finishes before FillPage is entered, so a damaged file leaves the
                    // page with no scores, just its id and the status set below.
                    FillPage(page, ReadScores(m_core.cloudFolder() / FOLDER_NAME / (id + ".json")), *player,
                             start, rowCount);
                } catch (const std::exception& error) {
                    GamesServiceCore::LogFailure("loading the scores of '" + id + "'", error);
                    page.status = ResponseStatus::InternalError;
                }
            }
        }
        m_core.Post(callback, std::move(page));
    });
}

} // namespace engine
