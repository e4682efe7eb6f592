#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/scene/Routine.h"
#include "game/core/TimeSpan.h"

namespace Vexmoor::Services::GamesService {

class CloudSaveGames;

// Waits for the commit of one snapshot to the cloud. With a service and a valid text (not empty, not
// only blanks) it asks for the write and is pending until the answer; a failed write is logged as a
// CloudSaveGamesException named after its status. `Succeeded` tells whether the commit went through, and
// `PlayedTime` the played time the committed copy holds.
class CloudWaitForWrite final : public engine::WaitObject
{
public:
    CloudWaitForWrite(CloudSaveGames* service, const std::string& fileName, const std::string& description,
                      const std::string& data, TimeSpan playTime);
    ~CloudWaitForWrite() override;

    bool KeepWaiting() override;
    bool Succeeded() const;
    std::chrono::milliseconds PlayedTime() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace Vexmoor::Services::GamesService
