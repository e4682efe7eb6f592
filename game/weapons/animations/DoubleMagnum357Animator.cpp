/*
 * Shows the loose cartridges and mutes the extra layers of the revolver pair. Cartridge visibility
 * follows layer 0 state changes through a listener added at creation and removed before the base
 * teardown, while the layer weights are polled each frame.
 */
#include "game/weapons/animations/DoubleMagnum357Animator.h"

#include "game/level/Game.h"
#include "game/player/AnimatorCallbacks.h"

namespace Vexmoor::Weapons::Animations {

void DoubleMagnum357Animator::OnCreate()
{
    DoubleGunAnimator::OnCreate();
    m_cartridges.Collect(*gameObject());
    if (m_animatorCallbacks)
        m_animatorCallbacks->OnStateChange().AddListener(this, &DoubleMagnum357Animator::OnStateChange);
}

void DoubleMagnum357Animator::OnDestroyed()
{
    if (m_animatorCallbacks)
        m_animatorCallbacks->OnStateChange().RemoveListener(this, &DoubleMagnum357Animator::OnStateChange);
    DoubleGunAnimator::OnDestroyed();
}

void DoubleMagnum357Animator::OnActivate()
{
    DoubleGunAnimator::OnActivate();
    // A model hidden in mid-reload could otherwise come back with its cartridges still showing.
    m_cartridges.SetVisible(false);
}

void DoubleMagnum357Animator::OnStateChange(engine::AnimatorStateInfo state, int layer)
{
    if (layer != 0) return;
    m_cartridges.Follow(state);
}

void DoubleMagnum357Animator::OnFrame()
{
    DoubleGunAnimator::OnFrame();
    if (!Game::IsPlaying()) return;
    engine::Animator* animator = m_animator.get();
    if (animator == nullptr || !animator->isInitialized()) return;
    const bool muted = IsScopeTransition();
    // An empty optional equals neither value, so the first frame that gets here writes the
    // weights.
    if (m_layersMuted == muted) return;
    m_layersMuted = muted;
    // The layer count test covers controllers with fewer than three layers.
    for (int layer = FIRST_MUTED_LAYER; layer <= LAST_MUTED_LAYER && layer < animator->layerCount(); ++layer)
        animator->SetLayerWeight(layer, muted ? 0.0f : 1.0f);
}

} // namespace Vexmoor::Weapons::Animations
