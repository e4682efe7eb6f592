/*
 * Steps through the shot animations and lets the animator's state changes show or hide the loose
 * cartridges, with OnCreate and OnDestroyed pairing the subscription.
 */
#include "game/weapons/animations/Magnum357Animator.h"

#include "game/player/AnimatorCallbacks.h"

namespace Vexmoor::Weapons::Animations {

void Magnum357Animator::OnCreate()
{
    SemiAutoGunRelodableAnimator::OnCreate();
    m_cartridges.Collect(*gameObject());
    if (m_animatorCallbacks)
        m_animatorCallbacks->OnStateChange().AddListener(this, &Magnum357Animator::OnStateChange);
}

void Magnum357Animator::OnDestroyed()
{
    if (m_animatorCallbacks)
        m_animatorCallbacks->OnStateChange().RemoveListener(this, &Magnum357Animator::OnStateChange);
    SemiAutoGunRelodableAnimator::OnDestroyed();
}

void Magnum357Animator::OnActivate()
{
    SemiAutoGunRelodableAnimator::OnActivate();
    // Collect marks the cartridges as shown, so the first activation after it does reach the
    // objects.
    m_cartridges.SetVisible(false);
}

void Magnum357Animator::OnStateChange(engine::AnimatorStateInfo state, int /*layer*/)
{
    m_cartridges.Follow(state);
}

void Magnum357Animator::Shoot()
{
    if (m_animator) m_animator->SetInteger(ID_SHOT_ID, m_shotIndex);
    SemiAutoGunRelodableAnimator::Shoot();
    // Moves on even when the base Shoot refuses the trigger, for instance during a scope
    // transition.
    m_shotIndex = (m_shotIndex + 1) % SHOT_ANIMATIONS;
}

} // namespace Vexmoor::Weapons::Animations
