/*
 * Requests the cloud saves at construction, gathers their names in an answer shared with the
 * callback, and hands them to the caller's list only from KeepWaiting.
 */
#include "game/services/gamesservice/WaitForFecthSaves.h"

#include "engine/services/GamesService.h"
#include "game/services/detail/Platform.h"

namespace Vexmoor {

WaitForFecthSaves::WaitForFecthSaves(std::vector<std::string>& outFiles)
    : m_answer(std::make_shared<Answer>()), m_outFiles(outFiles)
{
    Services::detail::Games().FetchAllSavedGames(
        [flag = CompletionFlag(), answer = m_answer](engine::SavedGameRequestStatus status,
                                                     std::vector<engine::SavedGameMetadata> games) {
            answer->success = status == engine::SavedGameRequestStatus::Success;
            for (const engine::SavedGameMetadata& game : games)
                answer->names.push_back(game.fileName);
            *flag = true;
        });
}

// Delivers at most once: m_delivered is set on the first poll after completion, so a later poll
// appends nothing. A list of 2 names with an answer of 3 grows to 5 and stays there.
bool WaitForFecthSaves::KeepWaiting()
{
    if (IsUnCompleted()) return true;
    if (!m_delivered && m_answer->success)
        m_outFiles.insert(m_outFiles.end(), m_answer->names.begin(), m_answer->names.end());
    m_delivered = true;
    return false;
}

} // namespace Vexmoor
