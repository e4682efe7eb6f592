#pragma once

#include "game/weapons/animations/DoubleGunAnimator.h"

namespace Vexmoor::Weapons::Animations {

// The Beretta's dual-wield form.
class DoubleBerettaAnimator final : public DoubleGunAnimator
{
};

} // namespace Vexmoor::Weapons::Animations
