#include "game/services/gamesservice/CloudWaitForRead.h"

#include "game/core/StringUtility.h"
#include "game/services/gamesservice/CloudSaveGames.h"

namespace Vexmoor::Services::GamesService {

struct CloudWaitForRead::State
{
    bool keepWaiting = false;
    std::optional<std::vector<std::uint8_t>> buffer;
};

CloudWaitForRead::CloudWaitForRead(CloudSaveGames* service, const std::string& fileName)
    : m_state(std::make_shared<State>())
{
    if (service == nullptr || !StringUtility::IsValid(fileName)) return;
    m_state->keepWaiting = true;
    service->Read(fileName, [state = m_state](engine::SavedGameRequestStatus status,
                                              std::optional<std::vector<std::uint8_t>> data) {
        if (status == engine::SavedGameRequestStatus::Success) state->buffer = std::move(data);
        state->keepWaiting = false;
    });
}

CloudWaitForRead::~CloudWaitForRead() = default;

bool CloudWaitForRead::KeepWaiting()
{
    return m_state->keepWaiting;
}

const std::optional<std::vector<std::uint8_t>>& CloudWaitForRead::Buffer() const
{
    return m_state->buffer;
}

} // namespace Vexmoor::Services::GamesService
