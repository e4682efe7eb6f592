#pragma once

#include "game/weapons/animations/AutoGunAnimator.h"

namespace Vexmoor::Weapons::Animations {

// The driver of the Uzi's dual-wield form: the reloadable automatic gun's, with nothing of its own. It
// names no side that fires (it is no IDoubleWeaponAnimator), so a double Uzi's shot flashes both guns.
class DoubleUziAnimator final : public AutoGunRelodableAnimator
{
};

} // namespace Vexmoor::Weapons::Animations
