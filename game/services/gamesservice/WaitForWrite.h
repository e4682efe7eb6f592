#pragma once

#include <string>

#include "engine/services/GamesServiceTypes.h"
#include "game/core/TimeSpan.h"
#include "game/services/gamesservice/BaseWaitFor.h"

namespace Vexmoor {

namespace Data {
class GameData;
}

// Waits for the commit of a saved game to an opened cloud saved game: the UTF-8 bytes of the game
// data's document (or of `data`) with its played time and the description "Auto save at " followed by
// the local date and time ("MM/dd/yyyy HH:mm:ss"). Completes on any answer.
class WaitForWrite final : public BaseWaitFor
{
public:
    WaitForWrite(const engine::SavedGameMetadata& metadata, Data::GameData& gameData);
    WaitForWrite(const engine::SavedGameMetadata& metadata, const std::string& data, TimeSpan playedTime);

    // "Auto save at {0}" with the local date and time of the calendar now.
    static std::string Description();
};

} // namespace Vexmoor
