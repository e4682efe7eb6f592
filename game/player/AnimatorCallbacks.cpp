/*
 * Finds state changes by polling: OnCreate looks the animator up, OnActivate resets the remembered
 * hashes, and OnLateFrame compares each settled layer with its hash and raises the event.
 */
#include "game/player/AnimatorCallbacks.h"

#include <algorithm>

namespace Vexmoor {

void AnimatorCallbacks::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_onStateChange", m_onStateChange);
}

void AnimatorCallbacks::OnCreate()
{
    m_animator = GetComponent<engine::Animator>();
}

void AnimatorCallbacks::OnActivate()
{
    m_lastStateHasth.fill(-1);
}

void AnimatorCallbacks::OnLateFrame()
{
    engine::Animator* animator = m_animator.get();
    if (animator == nullptr || !animator->isInitialized()) return;
    const int layers = std::min(animator->layerCount(), MAX_LAYERS);
    for (int layer = 0; layer < layers; ++layer) {
        // The recorded hash stays untouched during a blend, so a transition that ends in the state
        // it left raises nothing.
        if (animator->IsInTransition(layer)) continue;
        const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(layer);
        std::int32_t& last = m_lastStateHasth[static_cast<std::size_t>(layer)];
        if (state.fullPathHash == last) continue;
        m_onStateChange.Invoke(state, layer);
        last = state.fullPathHash;
    }
}

} // namespace Vexmoor
