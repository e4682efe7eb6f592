#pragma once

#include "game/weapons/animations/SemiAutoGunAnimator.h"

namespace Vexmoor::Weapons::Animations {

// The double-barrel shotgun's driver: the shot trigger without the scope checks of the semi-automatic
// driver; the shot clip's reload event refills the gun.
class DoubleBarrelAnimator final : public SemiAutoGunRelodableAnimator
{
public:
    void Shoot() override;
};

} // namespace Vexmoor::Weapons::Animations
