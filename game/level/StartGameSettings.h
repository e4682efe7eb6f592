#pragma once

#include "engine/content/ScriptableAsset.h"

namespace Vexmoor {

// What a new game is given, as the services start-up reaches it. Only the two operations the start-up
// calls are declared here; the settings asset itself (coins, start weapons with their ammunition, start
// levels) comes with the level data.
class StartGameSettings : public engine::ScriptableAsset
{
public:
    // A new game: the start coins, the start weapons with their ammunition, the start levels unlocked.
    virtual void Initialize() = 0;
    // Every start, after the saved game is loaded: the start weapons still locked are granted and the
    // start levels unlocked; coins are not granted again.
    virtual void Check() = 0;
};

} // namespace Vexmoor
