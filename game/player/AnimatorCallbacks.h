#pragma once

#include <array>
#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorTypes.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/Script.h"

namespace Vexmoor {

// Raises OnStateChange when a layer of the animator on its object has entered a new state: each late
// frame, for each layer from 0 that is not in a transition and whose current state's full-path hash
// differs from the one recorded, the event is raised with the state and the layer, then the hash is
// recorded. A state is thus reported once, after its entry transition has ended; activation forgets
// the recorded states, so the first state after it is always reported. Layers past the eighth are
// not watched.
class AnimatorCallbacks : public Script
{
public:
    static constexpr int MAX_LAYERS = 8;

    engine::Event<engine::AnimatorStateInfo, int>& OnStateChange() { return m_onStateChange; }

    void OnLateFrame() override;

protected:
    void OnCreate() override;
    void OnActivate() override;

private:
    engine::Event<engine::AnimatorStateInfo, int> m_onStateChange;
    engine::Ref<engine::Animator> m_animator;
    std::array<std::int32_t, MAX_LAYERS> m_lastStateHasth{};
};

} // namespace Vexmoor
