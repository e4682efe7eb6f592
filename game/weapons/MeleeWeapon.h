#pragma once

#include "game/weapons/Weapon.h"

namespace Vexmoor::Weapons {

// The base of the melee weapons. Only the type, for which the player's auto-shot probes a short
// distance, is declared here; the swings come with the melee weapons.
class MeleeWeapon : public Weapon
{
protected:
    MeleeWeapon() = default;
};

} // namespace Vexmoor::Weapons
