#pragma once

#include "game/weapons/animations/AutoGunAnimator.h"

namespace Vexmoor::Weapons::Animations {

// The driver of the Vector: the reloadable automatic gun's, with nothing of its own.
class VectorAnimator final : public AutoGunRelodableAnimator
{
};

} // namespace Vexmoor::Weapons::Animations
