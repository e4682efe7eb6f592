/*
 * Feeds the throw bool and a running clock to the grenade's animator, and passes throw state
 * changes on to the weapon. StateThrowGrenade looks its weapon up at each exit, whereas the
 * practice state keeps its first result, found or not.
 */
#include "game/weapons/animations/GrenadeAnimator.h"

#include <typeinfo>

#include "engine/runtime/Time.h"
#include "game/weapons/Grenade.h"
#include "game/weapons/IThrowableWeapon.h"

namespace Vexmoor::Weapons::Animations {

void GrenadeAnimator::Throw(bool status)
{
    if (m_animator) m_animator->SetBool(ID_THROW, status);
}

void GrenadeAnimator::StartThrow()
{
    // A hand grenade fails this cast; its clip event goes through
    // FixSoundWeaponEvent::ThrowGrenade.
    if (auto* practice = dynamic_cast<GrenadePractice*>(ParentWeapon())) practice->StartThrow();
}

void GrenadeAnimator::OnActivate()
{
    WeaponAnimation::OnActivate();
    m_time = 0.0f;
}

void GrenadeAnimator::OnFrame()
{
    WeaponAnimation::OnFrame();
    // Not gated on Game::IsPlaying, and it advances even without an animator.
    m_time += engine::Time::deltaTime();
    if (m_animator) m_animator->SetFloat(ID_AMMOUNT, m_time);
}

void StateThrowGrenade::OnStateExit(engine::Animator& animator,
                                    const engine::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/)
{
    // Searching by interface lets any throwable weapon use this state.
    if (auto* weapon = animator.GetComponentInParent<IThrowableWeapon>(true)) weapon->EndThrow();
}

void StateThrowGrenadePractice::Find(engine::Animator& animator)
{
    if (m_looked) return;
    // Set before the search, so a miss is remembered too and the parents are walked once per
    // behaviour instance.
    m_looked = true;
    m_grenadePractice = animator.GetComponentInParent<GrenadePractice>(true);
}

void StateThrowGrenadePractice::OnStateEnter(engine::Animator& animator,
                                             const engine::AnimatorStateInfo& /*stateInfo*/,
                                             int /*layerIndex*/)
{
    Find(animator);
    if (auto* practice = dynamic_cast<GrenadePractice*>(m_grenadePractice.get())) practice->ThrowGrenade();
}

void StateThrowGrenadePractice::OnStateExit(engine::Animator& animator,
                                            const engine::AnimatorStateInfo& /*stateInfo*/,
                                            int /*layerIndex*/)
{
    // Covers an exit with no earlier enter; after an enter it returns at once.
    Find(animator);
    if (auto* practice = dynamic_cast<GrenadePractice*>(m_grenadePractice.get())) practice->EndThrow();
}

} // namespace Vexmoor::Weapons::Animations
