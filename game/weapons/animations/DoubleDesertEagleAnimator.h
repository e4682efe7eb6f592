#pragma once

#include "game/weapons/animations/DoubleGunAnimator.h"

namespace Vexmoor::Weapons::Animations {

// The Desert Eagle's dual-wield form.
class DoubleDesertEagleAnimator final : public DoubleGunAnimator
{
};

} // namespace Vexmoor::Weapons::Animations
