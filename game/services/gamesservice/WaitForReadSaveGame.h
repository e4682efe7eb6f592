#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/GamesServiceTypes.h"
#include "game/services/gamesservice/BaseWaitFor.h"

namespace Vexmoor {

// Waits for the data of an opened cloud saved game; GetData is the data read as UTF-8 text (empty
// when the read failed).
class WaitForReadSaveGame final : public BaseWaitFor
{
public:
    explicit WaitForReadSaveGame(const engine::SavedGameMetadata& metadata);

    std::string GetData() const;
    bool Success() const { return m_answer->success; }

private:
    struct Answer
    {
        bool success = false;
        std::vector<std::uint8_t> bytes;
    };

    std::shared_ptr<Answer> m_answer;
};

} // namespace Vexmoor
