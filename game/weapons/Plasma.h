#pragma once

#include "game/weapons/Weapon.h"

namespace Vexmoor::Weapons {

// The plasma gun, as the enemies see it: a kill by it dissolves a standard zombie. Only the class is
// declared here; the gun comes with the weapon kinds.
class Plasma : public Weapon
{
};

} // namespace Vexmoor::Weapons
