#pragma once

#include "game/weapons/animations/AutoGunAnimator.h"

namespace Vexmoor::Weapons::Animations {

// The driver of the Uzi's single form: the reloadable automatic gun's, with nothing of its own.
class UziAnimator final : public AutoGunRelodableAnimator
{
};

} // namespace Vexmoor::Weapons::Animations
