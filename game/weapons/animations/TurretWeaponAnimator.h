#pragma once

#include "game/weapons/animations/WeaponAnimation.h"

namespace Vexmoor::Weapons::Animations {

// The turret kit's driver: the weapon driver as it is (the assembly is a clip event of the authored
// animation, and the kit's power bar reads its normalised time).
class TurretWeaponAnimator final : public WeaponAnimation
{
};

} // namespace Vexmoor::Weapons::Animations
