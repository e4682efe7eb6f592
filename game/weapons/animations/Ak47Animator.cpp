/*
 * Drops a press that comes during a stab instead of queuing a trigger.
 */
#include "game/weapons/animations/Ak47Animator.h"

namespace Vexmoor::Weapons::Animations {

void Ak47Animator::BayonetAttack()
{
    if (!IsAttacking() && m_animator) m_animator->SetTrigger(ID_ATTACK);
}

} // namespace Vexmoor::Weapons::Animations
