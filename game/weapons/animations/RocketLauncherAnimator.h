#pragma once

#include "game/weapons/animations/GunAnimator.h"

namespace Vexmoor::Weapons::Animations {

// The rocket launchers' drivers: the gun driver as it is (the shot trigger; the re-arm and the ammunition
// check are clip events of the authored animations).
class RocketLauncherAnimator : public GunAnimator
{
};

// The RPG's driver.
class RPGAnimation final : public RocketLauncherAnimator
{
};

// The bazooka's driver.
class BazookaAnimator final : public RocketLauncherAnimator
{
};

} // namespace Vexmoor::Weapons::Animations
