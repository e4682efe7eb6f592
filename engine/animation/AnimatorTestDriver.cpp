/*
 * Turns state names and layer numbers into checked indices and hands them to the animator's
 * evaluator, which does the scripting itself. Apart from freezing, each operation passes through
 * CheckLayer first, directly or by way of StateIndex, so a bad call throws before the evaluator's
 * state is scripted. The driver keeps only a reference to the animator, which therefore has to
 * outlive it.
 */
#include "engine/animation/AnimatorTestDriver.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Exceptions.h"

namespace engine {

namespace {
// A scripted transition lasts until EndTransition, or this long when the animator is not frozen.
constexpr float SCRIPTED_TRANSITION_SECONDS = 1.0f;
} // namespace

void AnimatorTestDriver::SetFrozen(bool frozen)
{
    // Concerns no layer, so CheckLayer is not run and an animator that is not running is accepted
    // too.
    m_animator.m_evaluator.SetFrozen(frozen);
}

void AnimatorTestDriver::CheckLayer(int layer) const
{
    // The layer range is tested last, because the count is only asked of a running evaluator. With
    // two layers, 0 and 1 pass while -1 and 2 throw.
    if (!m_animator.EnsureGraph())
        throw InvalidOperationException("AnimatorTestDriver: the animator has no compiled controller");
    if (!m_animator.m_evaluator.running())
        throw InvalidOperationException("AnimatorTestDriver: the animator is not active and enabled");
    if (layer < 0 || layer >= m_animator.m_evaluator.layerCount())
        throw ArgumentException("AnimatorTestDriver: no layer " + std::to_string(layer));
}

int AnimatorTestDriver::StateIndex(int layer, std::string_view state) const
{
    CheckLayer(layer);
    int index = m_animator.m_evaluator.FindState(layer, StringToHash(state));
    if (index < 0)
        throw ArgumentException("AnimatorTestDriver: no state \"" + std::string(state) + "\" in layer " +
                                std::to_string(layer));
    return index;
}

void AnimatorTestDriver::SetState(int layer, std::string_view state, float normalizedTime)
{
    m_animator.m_evaluator.ScriptState(layer, StateIndex(layer, state), normalizedTime);
}

void AnimatorTestDriver::BeginTransition(int layer, std::string_view state, float normalizedTime)
{
    m_animator.m_evaluator.ScriptTransition(layer, StateIndex(layer, state), normalizedTime,
                                            SCRIPTED_TRANSITION_SECONDS);
}

void AnimatorTestDriver::EndTransition(int layer)
{
    CheckLayer(layer);
    // A false result means there was no transition to end.
    if (!m_animator.m_evaluator.ScriptEndTransition(layer))
        throw InvalidOperationException("AnimatorTestDriver: layer " + std::to_string(layer) +
                                        " is not in a transition");
}

void AnimatorTestDriver::SetNormalizedTime(int layer, float normalizedTime)
{
    CheckLayer(layer);
    m_animator.m_evaluator.ScriptTime(layer, normalizedTime);
}

} // namespace engine
