/*
 * Reads the side flag without changing it, so repeated calls keep the same hand until ShootOneGun.
 */
#include "game/weapons/animations/DoubleGunAnimator.h"

namespace Vexmoor::Weapons::Animations {

void DoubleGunAnimator::Shoot()
{
    if (IsScopeTransition() || (IsReloading() && IsScope())) return;
    if (m_animator) m_animator->SetTrigger(m_isRightShot ? ID_SHOT_RIGHT : ID_SHOT_LEFT);
}

} // namespace Vexmoor::Weapons::Animations
