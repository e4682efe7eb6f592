#pragma once

#include "game/weapons/Weapon.h"

namespace Vexmoor::Weapons {

// The plasma gun, as the enemies see it: a kill by it dissolves a standard zombie (the zombie tests the
// exact class of the aggressor). Only the class is declared here; its fire comes with the weapon kinds,
// and until then it fires nothing.
class Plasma final : public Weapon
{
public:
    void Shoot() override {}
    void ReleaseShoot() override {}
};

} // namespace Vexmoor::Weapons
