#pragma once

#include "game/weapons/Weapon.h"

namespace Vexmoor::Weapons {

// The carried turret kit. Only the type, whose weapon-out the player's damage calls (a hit makes the
// player put the kit away), is declared here; the kit itself comes with the turret.
class TurretWeapon : public Weapon
{
protected:
    TurretWeapon() = default;
};

} // namespace Vexmoor::Weapons
