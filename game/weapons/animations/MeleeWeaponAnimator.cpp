/*
 * Turns attack requests into animator parameters and, in the other direction, lets the state
 * behaviours tell the weapon that its attack is over. The behaviours hold no weapon reference:
 * they look it up from the animator at each call and do nothing if none is found.
 */
#include "game/weapons/animations/MeleeWeaponAnimator.h"

#include "game/weapons/Chainsaw.h"
#include "game/weapons/MeleeWeapon.h"

namespace Vexmoor::Weapons::Animations {

void MeleeWeaponAnimator::Attack()
{
    if (m_animator) m_animator->SetTrigger(ID_ATTACK);
}

void KatanaAnimator::Attack()
{
    ++attackCounter;
    if (m_animator) m_animator->SetInteger(ID_ATTACK_SEQ, attackCounter % ATTACK_SEQUENCES);
    MeleeWeaponAnimator::Attack();
}

void KnifeAnimator::Throw()
{
    if (m_animator) m_animator->SetTrigger(THROW_ID);
}

void ChainsawAnimator::Attack()
{
    if (!m_animator) return;
    // The base class fires this same parameter as a trigger; here it is a bool and stays set until
    // AttackOut.
    m_animator->SetBool(ID_ATTACK, true);
    m_animator->SetInteger(SHOT_ID, m_shotCount);
}

void ChainsawAnimator::AttackOut()
{
    if (m_animator) m_animator->SetBool(ID_ATTACK, false);
    // Advancing at the end keeps the clip steady if Attack is called repeatedly during one cut.
    m_shotCount = (m_shotCount + 1) % SHOT_CLIPS;
}

void ChainsawAnimator::Damage(bool damage)
{
    if (m_animator) m_animator->SetBool(ID_DAMAGE, damage);
}

void StateMeleeWeaponAttack::OnStateExit(engine::Animator& animator,
                                         const engine::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/)
{
    if (auto* weapon = animator.GetComponentInParent<MeleeWeapon>(true)) weapon->AttackFinished();
}

void StateChainsawAttackFinished::OnStateEnter(engine::Animator& animator,
                                               const engine::AnimatorStateInfo& /*stateInfo*/,
                                               int /*layerIndex*/)
{
    if (auto* chainsaw = animator.GetComponentInParent<Chainsaw>(true)) chainsaw->AttackFinished();
}

} // namespace Vexmoor::Weapons::Animations
