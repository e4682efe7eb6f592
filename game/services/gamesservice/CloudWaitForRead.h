#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Routine.h"

namespace Vexmoor::Services::GamesService {

class CloudSaveGames;

// Waits for the data of one cloud saved game. With a service and a valid slot name it asks for the
// read and is pending until the answer; `Buffer` then holds the bytes on success and nothing otherwise,
// and `PlayedTime` the played time of the copy read.
class CloudWaitForRead final : public engine::WaitObject
{
public:
    CloudWaitForRead(CloudSaveGames* service, const std::string& fileName);
    ~CloudWaitForRead() override;

    bool KeepWaiting() override;
    const std::optional<std::vector<std::uint8_t>>& Buffer() const;
    std::chrono::milliseconds PlayedTime() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace Vexmoor::Services::GamesService
