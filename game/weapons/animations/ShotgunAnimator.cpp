/*
 * Writes straight to the animator, bypassing the base checks. Reload and IsReloading share one
 * bool, so a reload lasts until Reload(false).
 */
#include "game/weapons/animations/ShotgunAnimator.h"

namespace Vexmoor::Weapons::Animations {

void ShotgunAnimator::Shoot()
{
    if (m_animator) m_animator->SetTrigger(ID_SHOOT);
}

void ShotgunAnimator::Reload(bool status)
{
    if (m_animator) m_animator->SetBool(ID_RELOAD_LOOP, status);
}

bool ShotgunAnimator::IsReloading() const
{
    return m_animator && m_animator->GetBool(ID_RELOAD_LOOP);
}

} // namespace Vexmoor::Weapons::Animations
