#include "engine/animation/AnimatorTestDriver.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/core/Exceptions.h"

namespace engine {

void AnimatorTestDriver::SetFrozen(bool frozen)
{
    m_animator.m_frozen = frozen;
}

void AnimatorTestDriver::CheckLayer(int layer) const
{
    if (!m_animator.EnsureGraph())
        throw InvalidOperationException("AnimatorTestDriver: the animator has no compiled controller");
    if (!m_animator.m_running)
        throw InvalidOperationException("AnimatorTestDriver: the animator is not active and enabled");
    if (layer < 0 || layer >= static_cast<int>(m_animator.m_layers.size()))
        throw ArgumentException("AnimatorTestDriver: no layer " + std::to_string(layer));
}

int AnimatorTestDriver::StateIndex(int layer, std::string_view state) const
{
    CheckLayer(layer);
    int index = m_animator.m_graph->FindState(layer, StringToHash(state));
    if (index < 0)
        throw ArgumentException("AnimatorTestDriver: no state \"" + std::string(state) + "\" in layer " +
                                std::to_string(layer));
    return index;
}

void AnimatorTestDriver::DropRequest(int layer)
{
    Animator::LayerState& current = m_animator.m_layers[static_cast<std::size_t>(layer)];
    // A default state not entered yet is not left either.
    if (current.request.kind == Animator::RequestKind::Default) current.started = false;
    current.request = {};
}

void AnimatorTestDriver::SetState(int layer, std::string_view state, float normalizedTime)
{
    int index = StateIndex(layer, state);
    DropRequest(layer);
    m_animator.JumpTo(layer, index, normalizedTime);
    m_animator.m_layers[static_cast<std::size_t>(layer)].current.fresh = false;
}

void AnimatorTestDriver::BeginTransition(int layer, std::string_view state, float normalizedTime)
{
    int index = StateIndex(layer, state);
    // The transition leaves from the default state when it has not been entered yet.
    if (m_animator.m_layers[static_cast<std::size_t>(layer)].request.kind == Animator::RequestKind::Default) {
        m_animator.ApplyRequest(layer);
        m_animator.m_layers[static_cast<std::size_t>(layer)].current.fresh = false;
    }
    m_animator.m_layers[static_cast<std::size_t>(layer)].request = {};
    if (m_animator.m_layers[static_cast<std::size_t>(layer)].inTransition) EndTransition(layer);
    // A scripted transition lasts until EndTransition (or, unfrozen, one second).
    m_animator.StartTransition(layer, index, normalizedTime, 1.0f);
    m_animator.m_layers[static_cast<std::size_t>(layer)].next.fresh = false;
}

void AnimatorTestDriver::EndTransition(int layer)
{
    CheckLayer(layer);
    if (!m_animator.m_layers[static_cast<std::size_t>(layer)].inTransition)
        throw InvalidOperationException("AnimatorTestDriver: layer " + std::to_string(layer) +
                                        " is not in a transition");
    m_animator.EndTransition(layer);
    m_animator.m_layers[static_cast<std::size_t>(layer)].current.fresh = false;
}

void AnimatorTestDriver::SetNormalizedTime(int layer, float normalizedTime)
{
    CheckLayer(layer);
    Animator::Slot& slot = m_animator.m_layers[static_cast<std::size_t>(layer)].current;
    slot.time = normalizedTime;
    slot.previousTime = normalizedTime;
}

} // namespace engine
