#pragma once

#include "game/weapons/Gun.h"

namespace Vexmoor::Weapons {

// The base of the automatic guns, which keep firing while the trigger is held. Only the type, which
// the player's auto-shot tells apart (it holds such a gun's trigger rather than pressing it once), is
// declared here; the automatic fire comes with the automatic guns.
class AutoGun : public Gun
{
protected:
    AutoGun() = default;
};

} // namespace Vexmoor::Weapons
