#pragma once

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/services/GamesServiceTypes.h"

namespace Vexmoor::Services::GamesService {

// A failed cloud saved-game request: the message is the name of the request's status, or a text.
class CloudSaveGamesException : public engine::Exception
{
public:
    explicit CloudSaveGamesException(engine::SavedGameRequestStatus status)
        : engine::Exception(engine::ToString(status))
    {
    }
    explicit CloudSaveGamesException(const std::string& message) : engine::Exception(message) {}
};

} // namespace Vexmoor::Services::GamesService
