#pragma once

#include "game/core/Singleton.h"

namespace Vexmoor {

// The player controller. Only what the enemy code reads of it is declared here (the live instance
// and, through it, the player's transform); the player itself is built with the player subsystem.
class PlayerHandler : public Singleton<PlayerHandler>
{
};

} // namespace Vexmoor
