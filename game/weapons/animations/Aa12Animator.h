#pragma once

#include "game/weapons/animations/AutoGunAnimator.h"

namespace Vexmoor::Weapons::Animations {

// The driver of the Aa12 automatic shotgun: the reloadable automatic gun's, with nothing of its own.
class Aa12Animator final : public AutoGunRelodableAnimator
{
};

} // namespace Vexmoor::Weapons::Animations
