#pragma once

#include <stdexcept>

#include "game/data/EnumText.h"
#include "game/weapons/WeaponType.h"

namespace Vexmoor::Data {

// Changing a weapon that is neither owned nor rented.
class WeaponLockException final : public std::runtime_error
{
public:
    explicit WeaponLockException(Weapons::WeaponType weapon)
        : std::runtime_error("Weapon: " + EnumText(weapon) + " is lock.")
    {
    }
};

} // namespace Vexmoor::Data
