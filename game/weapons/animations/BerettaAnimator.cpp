/*
 * Writes the clip index before the base shot, then advances it even without an animator; 2 wraps
 * to 0.
 */
#include "game/weapons/animations/BerettaAnimator.h"

namespace Vexmoor::Weapons::Animations {

void BerettaAnimator::Shoot()
{
    if (m_animator) m_animator->SetInteger(ID_SHOOT_ID, m_shotIndex);
    SemiAutoGunRelodableAnimator::Shoot();
    m_shotIndex = (m_shotIndex + 1) % SHOT_ANIMATIONS;
}

} // namespace Vexmoor::Weapons::Animations
