/*
 * Lets a routine wait for one commit and learn its outcome. The request starts in the constructor
 * and its callback fills a state shared with this object, which the waiting routine polls.
 */
#include "game/services/gamesservice/CloudWaitForWrite.h"

#include "game/core/Log.h"
#include "game/core/StringUtility.h"
#include "game/services/gamesservice/CloudSaveGames.h"
#include "game/services/gamesservice/CloudSaveGamesException.h"

namespace Vexmoor::Services::GamesService {

struct CloudWaitForWrite::State
{
    bool keepWaiting = false;
    bool succeeded = false;
    std::chrono::milliseconds playedTime{0};
};

CloudWaitForWrite::CloudWaitForWrite(CloudSaveGames* service, const std::string& fileName,
                                     const std::string& description, const std::string& data,
                                     TimeSpan playTime)
    : m_state(std::make_shared<State>())
{
    // A refused text ends the wait at once with succeeded still false and nothing logged here,
    // unlike a write that fails.
    if (service == nullptr || !StringUtility::IsValid(data)) return;
    m_state->keepWaiting = true;
    service->Write(
        fileName, description, data, playTime,
        [state = m_state](engine::SavedGameRequestStatus status, const engine::SavedGameMetadata& committed) {
            if (status == engine::SavedGameRequestStatus::Success) {
                state->succeeded = true;
                // Taken from the metadata in the answer rather than from the requested play time,
                // so Save records what the service reports.
                state->playedTime = committed.totalTimePlayed;
            } else {
                Log::Exception(CloudSaveGamesException(status));
            }
            // Cleared last, after the outcome is stored, so a finished wait has its result ready.
            state->keepWaiting = false;
        });
}

CloudWaitForWrite::~CloudWaitForWrite() = default;

bool CloudWaitForWrite::KeepWaiting()
{
    return m_state->keepWaiting;
}

bool CloudWaitForWrite::Succeeded() const
{
    return m_state->succeeded;
}

std::chrono::milliseconds CloudWaitForWrite::PlayedTime() const
{
    return m_state->playedTime;
}

} // namespace Vexmoor::Services::GamesService
