#pragma once

#include "game/weapons/MeleeWeapon.h"

namespace Vexmoor::Weapons {

// A melee weapon that attacks for as long as fire is held (the chainsaw).
class AutoMeeleWeapon : public MeleeWeapon
{
protected:
    AutoMeeleWeapon() = default;
};

} // namespace Vexmoor::Weapons
