#pragma once

#include <array>
#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorTypes.h"
#include "engine/content/PersistentEvent.h"
#include "engine/core/Ref.h"
#include "game/core/Script.h"

namespace Vexmoor {

// Raises OnStateChange when a layer of the animator on its object has entered a new state: each late
// frame, for each layer from 0 that is not in a transition and whose current state's full-path hash
// differs from the one recorded, the event is raised with the state and the layer, then the hash is
// recorded. A state is thus reported once, after its entry transition has ended; activation forgets
// the recorded states, so the first state after it is always reported. Layers past the eighth are
// not watched.
//
// The event is scene-bound: content binds listeners to it in "m_onStateChange" (called first, an
// EventDefined one with the state and the layer), code adds its own (the automatic guns' drivers).
class AnimatorCallbacks : public Script
{
public:
    using AnimatorStateChangeEvent = engine::PersistentEvent<engine::AnimatorStateInfo, int>;

    static constexpr int MAX_LAYERS = 8;

    AnimatorStateChangeEvent& OnStateChange() { return m_onStateChange; }

    void OnLateFrame() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnActivate() override;

private:
    AnimatorStateChangeEvent m_onStateChange;
    engine::Ref<engine::Animator> m_animator;
    std::array<std::int32_t, MAX_LAYERS> m_lastStateHasth{};
};

} // namespace Vexmoor
