/*
 * Drives the charge's throw and detonation parameters, and lets the throw state release the charge
 * partway through its clip. StartThrow and Throw clear other pending triggers before setting their
 * own, so a leftover request cannot fire later.
 */
#include "game/weapons/animations/C4Animator.h"

#include "engine/core/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "game/weapons/C4.h"

namespace Vexmoor::Weapons::Animations {

void C4Animator::SetBombInHand(bool inHand)
{
    engine::Animator* animator = m_animator.get();
    // A call made while the animator is not ready or the object is inactive is dropped, not
    // remembered.
    if (animator != nullptr && animator->isInitialized() && gameObject()->activeInHierarchy())
        animator->SetBool(ID_BOMB_IN_HAND, inHand);
}

void C4Animator::StartThrow()
{
    if (!m_animator) return;
    m_animator->ResetTrigger(ID_RISE);
    m_animator->SetTrigger(ID_START_THROW);
}

void C4Animator::Throw()
{
    if (!m_animator) return;
    m_animator->ResetTrigger(ID_START_THROW);
    m_animator->ResetTrigger(ID_RISE);
    m_animator->ResetTrigger(ID_THROW);
    m_animator->SetTrigger(ID_BOMB_RISE);
}

void C4Animator::Detonate()
{
    if (m_animator) m_animator->SetBool(ID_DETONATE, true);
}

void C4Animator::EndDetonate()
{
    if (m_animator) m_animator->SetBool(ID_DETONATE, false);
}

void StateDropC4Bomb::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "normalizedShootTime", normalizedShootTime);
}

void StateDropC4Bomb::OnStateEnter(engine::Animator& /*animator*/,
                                   const engine::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/)
{
    // Rearmed at each entry, because the flag outlives the visit.
    m_throwed = false;
}

void StateDropC4Bomb::OnStateUpdate(engine::Animator& animator,
                                    const engine::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/)
{
    // With the default 0.5, a time of exactly 0.5 still waits and 0.51 throws.
    if (m_throwed || animator.GetCurrentAnimatorStateInfo(0).normalizedTime <= normalizedShootTime) return;
    // Set before the lookup, so a missing C4 is not searched for again during this visit.
    m_throwed = true;
    if (C4* c4 = animator.GetComponentInParent<C4>(true)) c4->ExecuteRealThrow();
}

} // namespace Vexmoor::Weapons::Animations
