#pragma once

#include <memory>
#include <string>

#include "engine/services/GamesServiceTypes.h"
#include "game/services/gamesservice/BaseWaitFor.h"

namespace Vexmoor {

// Waits for the opening of a cloud saved game with automatic conflict resolution (the copy with the
// longest play time stays). Metadata is the opened saved game as answered, also on failure.
class WaitForOpenSaveGame final : public BaseWaitFor
{
public:
    explicit WaitForOpenSaveGame(const std::string& fileName);

    const engine::SavedGameMetadata& Metadata() const { return m_answer->metadata; }
    bool Success() const { return m_answer->status == engine::SavedGameRequestStatus::Success; }

private:
    struct Answer
    {
        engine::SavedGameRequestStatus status = engine::SavedGameRequestStatus::InternalError;
        engine::SavedGameMetadata metadata;
    };

    std::shared_ptr<Answer> m_answer;
};

} // namespace Vexmoor
