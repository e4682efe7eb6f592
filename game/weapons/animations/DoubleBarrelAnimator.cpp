/*
 * Calls GunAnimator directly, bypassing the shot checks of the classes in between.
 */
#include "game/weapons/animations/DoubleBarrelAnimator.h"

namespace Vexmoor::Weapons::Animations {

void DoubleBarrelAnimator::Shoot()
{
    GunAnimator::Shoot();
}

} // namespace Vexmoor::Weapons::Animations
