/*
 * Puts reload guards in front of the base driver's shot and scope requests; a refused call returns
 * before the base class sees it, so nothing is kept for later.
 */
#include "game/weapons/animations/AWMAnimator.h"

namespace Vexmoor::Weapons::Animations {

void AWMAnimator::Shoot()
{
    if (IsReloading() && IsScope()) return;
    SemiAutoGunRelodableAnimator::Shoot();
}

void AWMAnimator::Scope(bool enable)
{
    if (IsReloading()) return;
    SemiAutoGunRelodableAnimator::Scope(enable);
}

bool AWMAnimator::IsShot() const
{
    return IsStateOrNextTagged(ID_TAG_SHOOT);
}

bool AWMAnimator::IsScopeState() const
{
    return IsStateOrNextTagged(ID_TAG_SCOPE_IN) || IsStateOrNextTagged(ID_TAG_SCOPE_OUT);
}

} // namespace Vexmoor::Weapons::Animations
