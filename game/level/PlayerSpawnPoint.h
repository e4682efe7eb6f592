#pragma once

#include "game/core/Script.h"
#include "game/level/IActionObject.h"

namespace Vexmoor {

// Where the player is placed when a level scene loads: its transform is the placement.
class PlayerSpawnPoint final : public Script, public virtual IActionObject
{
};

} // namespace Vexmoor
