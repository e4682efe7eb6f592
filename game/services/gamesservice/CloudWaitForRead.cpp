/*
 * Lets a routine wait for one slot's bytes. The callback captures the shared state rather than the
 * wait object, so it can still answer after the object is destroyed.
 */
#include "game/services/gamesservice/CloudWaitForRead.h"

#include "game/core/StringUtility.h"
#include "game/services/gamesservice/CloudSaveGames.h"

namespace Vexmoor::Services::GamesService {

struct CloudWaitForRead::State
{
    bool keepWaiting = false;
    std::optional<std::vector<std::uint8_t>> buffer;
    std::chrono::milliseconds playedTime{0};
};

CloudWaitForRead::CloudWaitForRead(CloudSaveGames* service, const std::string& fileName)
    : m_state(std::make_shared<State>())
{
    // With no service or an invalid name the wait is over at once, and the empty buffer looks the
    // same to the caller as a failed read.
    if (service == nullptr || !StringUtility::IsValid(fileName)) return;
    // Must precede Read, which answers within the call when signed out; set later, the flag would
    // stay true for good.
    m_state->keepWaiting = true;
    service->Read(fileName, [state = m_state](engine::SavedGameRequestStatus status,
                                              std::optional<std::vector<std::uint8_t>> data,
                                              const engine::SavedGameMetadata& metadata) {
        if (status == engine::SavedGameRequestStatus::Success) {
            state->buffer = std::move(data);
            state->playedTime = metadata.totalTimePlayed;
        }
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

std::chrono::milliseconds CloudWaitForRead::PlayedTime() const
{
    return m_state->playedTime;
}

} // namespace Vexmoor::Services::GamesService
