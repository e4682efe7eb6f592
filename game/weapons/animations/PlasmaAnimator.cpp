/*
 * Advances the shot index before the base Shoot, so it moves on even when that refuses the
 * trigger.
 */
#include "game/weapons/animations/PlasmaAnimator.h"

namespace Vexmoor::Weapons::Animations {

void PlasmaAnimator::Shoot()
{
    m_shotID = (m_shotID + 1) % SHOT_ANIMATIONS;
    if (m_animator) m_animator->SetInteger(ID_RANDOM_SHOT, m_shotID);
    SemiAutoGunAnimator::Shoot();
}

} // namespace Vexmoor::Weapons::Animations
