#pragma once

#include "game/weapons/animations/AutoGunAnimator.h"

namespace Vexmoor::Weapons::Animations {

// The driver of the M60: the reloadable automatic gun's, with nothing of its own.
class M60Animator final : public AutoGunRelodableAnimator
{
};

} // namespace Vexmoor::Weapons::Animations
