/*
 * Turns the callback that answers a listing into something a routine can wait on. The callback
 * writes only to a shared state, and the waiting routine's poll copies the names into the caller's
 * set.
 */
#include "game/services/gamesservice/CloudWaitForFetch.h"

#include "game/services/gamesservice/CloudSaveGames.h"

namespace Vexmoor::Services::GamesService {

struct CloudWaitForFetch::State
{
    bool keepWaiting = false;
    bool delivered = false;
    bool succeeded = false;
    std::vector<engine::SavedGameMetadata> games;
};

CloudWaitForFetch::CloudWaitForFetch(CloudSaveGames* service, std::unordered_set<std::string>* files)
    : m_state(std::make_shared<State>()), m_buffer(files)
{
    if (service == nullptr || files == nullptr) return;
    // Set before the request: if the answer came within the call, setting it afterwards would undo
    // the callback's false and the wait would never end.
    m_state->keepWaiting = true;
    service->FetchSaveGames([state = m_state](engine::SavedGameRequestStatus status,
                                              std::vector<engine::SavedGameMetadata> games) {
        if (status == engine::SavedGameRequestStatus::Success) {
            state->succeeded = true;
            state->games = std::move(games);
        }
        state->keepWaiting = false;
    });
}

CloudWaitForFetch::~CloudWaitForFetch() = default;

bool CloudWaitForFetch::KeepWaiting()
{
    if (m_state->keepWaiting) return true;
    // The caller's set is touched only during a poll, when the waiting routine is still there, and
    // delivered keeps repeated polls from inserting the names again.
    if (!m_state->delivered && m_buffer != nullptr) {
        for (const engine::SavedGameMetadata& game : m_state->games)
            m_buffer->insert(game.fileName);
        m_state->delivered = true;
    }
    return false;
}

bool CloudWaitForFetch::Succeeded() const
{
    return m_state->succeeded;
}

const std::vector<engine::SavedGameMetadata>& CloudWaitForFetch::Games() const
{
    return m_state->games;
}

} // namespace Vexmoor::Services::GamesService
