#include "game/services/gamesservice/CloudWaitForFetch.h"

#include <vector>

#include "game/services/gamesservice/CloudSaveGames.h"

namespace Vexmoor::Services::GamesService {

struct CloudWaitForFetch::State
{
    bool keepWaiting = false;
    bool delivered = false;
    std::vector<std::string> names;
};

CloudWaitForFetch::CloudWaitForFetch(CloudSaveGames* service, std::unordered_set<std::string>* files)
    : m_state(std::make_shared<State>()), m_buffer(files)
{
    if (service == nullptr || files == nullptr) return;
    m_state->keepWaiting = true;
    service->FetchSaveGames([state = m_state](engine::SavedGameRequestStatus status,
                                              std::vector<engine::SavedGameMetadata> games) {
        if (status == engine::SavedGameRequestStatus::Success)
            for (const engine::SavedGameMetadata& game : games)
                state->names.push_back(game.fileName);
        state->keepWaiting = false;
    });
}

CloudWaitForFetch::~CloudWaitForFetch() = default;

bool CloudWaitForFetch::KeepWaiting()
{
    if (m_state->keepWaiting) return true;
    if (!m_state->delivered && m_buffer != nullptr) {
        m_buffer->insert(m_state->names.begin(), m_state->names.end());
        m_state->delivered = true;
    }
    return false;
}

} // namespace Vexmoor::Services::GamesService
