#pragma once

#include "game/core/Script.h"

namespace Vexmoor::Weapons {

// The base of the small components a weapon adds to its own object at initialisation.
class WeaponComponent : public Script
{
public:
    virtual void Intialize() = 0;
};

} // namespace Vexmoor::Weapons
