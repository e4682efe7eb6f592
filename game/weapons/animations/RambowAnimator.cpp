/*
 * Holds or releases the draw and answers whether a new one may start. Without an initialised
 * animator there is no state to wait for, so the answer is yes.
 */
#include "game/weapons/animations/RambowAnimator.h"

namespace Vexmoor::Weapons::Animations {

void RambowAnimator::SetShoot(bool shoot)
{
    if (m_animator) m_animator->SetBool(ID_SHOT, shoot);
}

bool RambowAnimator::IsShootEnable() const
{
    const engine::Animator* animator = m_animator.get();
    if (animator == nullptr || !animator->isInitialized()) return true;
    if (animator->IsInTransition(0)) return false;
    return animator->GetCurrentAnimatorStateInfo(0).shortNameHash != ID_STATE_RELOAD;
}

} // namespace Vexmoor::Weapons::Animations
