#pragma once

#include <string_view>

namespace engine {

class Animator;

// Scripts an animator's states directly, for tests of the scripts that read them. Changes happen at
// once, with the same behaviour callbacks and events as real ones (enter, exit, state change,
// transition begin and end), and replace any pending Play or default-state entry. A frozen animator
// keeps its scripted states: its evaluations advance no time and take no transitions, but state
// behaviours still get their updates and scripts their root-motion and IK callbacks.
// States are named by full path or short name; an unknown state or layer, or an animator without a
// compiled controller, throws ArgumentException / InvalidOperationException.
class AnimatorTestDriver
{
public:
    explicit AnimatorTestDriver(Animator& animator) : m_animator(animator) {}

    void SetFrozen(bool frozen);
    // The layer plays `state` from `normalizedTime`, out of any transition.
    void SetState(int layer, std::string_view state, float normalizedTime = 0.0f);
    // The layer is in a transition from its current state to `state` (lasting until EndTransition, or
    // one second when not frozen).
    void BeginTransition(int layer, std::string_view state, float normalizedTime = 0.0f);
    // The running transition ends: its destination becomes the current state.
    void EndTransition(int layer);
    // Moves the current state's time (no events).
    void SetNormalizedTime(int layer, float normalizedTime);

private:
    // The state's index in the layer; throws like CheckLayer, and for an unknown state.
    int StateIndex(int layer, std::string_view state) const;
    // Throws unless the animator runs a compiled controller and has the layer.
    void CheckLayer(int layer) const;

    Animator& m_animator;
};

} // namespace engine
