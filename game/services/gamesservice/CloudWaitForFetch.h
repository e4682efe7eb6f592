#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/scene/Routine.h"
#include "engine/services/GamesServiceTypes.h"

namespace Vexmoor::Services::GamesService {

class CloudSaveGames;

// Waits for the list of the cloud saved games. With a service and a set it asks for the list and is
// pending until the answer; on success the names of the saved games are added to the set when the
// waiting routine sees the answer (a late answer after the routine has gone touches nothing).
// `Succeeded` and `Games` (the listed saved games, with their played times) tell the answer.
class CloudWaitForFetch final : public engine::WaitObject
{
public:
    CloudWaitForFetch(CloudSaveGames* service, std::unordered_set<std::string>* files);
    ~CloudWaitForFetch() override;

    bool KeepWaiting() override;
    bool Succeeded() const;
    const std::vector<engine::SavedGameMetadata>& Games() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::unordered_set<std::string>* m_buffer = nullptr;
};

} // namespace Vexmoor::Services::GamesService
