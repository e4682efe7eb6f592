/*
 * Drives animators, then legacy clip players, once per frame from two lists of raw pointers that
 * the components enter and leave through Register and Unregister. The lists own nothing, so a
 * component must unregister before it dies. Callbacks may change the lists in the middle of a
 * step, so removal then only clears the slot, and the gaps are closed when both loops are done.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/runtime/Runtime.h"

namespace engine {

AnimationSystem::AnimationSystem(Runtime& runtime) : m_runtime(runtime) {}

AnimationSystem::~AnimationSystem()
{
    // Components outliving the system (never in a Runtime, which destroys the world first) forget it.
    for (Animator* animator : m_animators)
        if (animator != nullptr) animator->m_system = nullptr;
    // The cleared back pointer turns a later Unregister in the component into a no-op instead of a
    // call into a destroyed system.
    for (Animation* animation : m_animations)
        if (animation != nullptr) animation->m_system = nullptr;
}

template <class T> void AnimationSystem::Compact(std::vector<T*>& list, bool& dirty)
{
    if (!dirty) return;
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    dirty = false;
}

void AnimationSystem::OnAnimate(float deltaTime)
{
    float unscaled = m_runtime.time().unscaledDeltaTime;
    m_updating = true;
    // Components activated during the step wait for the next frame.
    std::size_t count = m_animators.size();
    // Loops by index because a Register during the step can reallocate the vector, which would
    // invalidate iterators.
    for (std::size_t i = 0; i < count; ++i)
        if (Animator* animator = m_animators[i])
            animator->Evaluate(animator->updateMode() == AnimatorUpdateMode::UnscaledTime ? unscaled
                                                                                          : deltaTime);
    count = m_animations.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Animation* animation = m_animations[i]) animation->Advance(deltaTime);
    m_updating = false;
    Compact(m_animators, m_animatorsDirty);
    Compact(m_animations, m_animationsDirty);
}

void AnimationSystem::Register(Animator& animator)
{
    m_animators.push_back(&animator);
}

// Erasing during a step would shift later entries under the running index. With [A, B, C],
// removing B while A runs leaves [A, null, C], so C is still reached at index 2; the list becomes
// [A, C] after the step. Outside a step the gap closes at once.
void AnimationSystem::Unregister(Animator& animator)
{
    auto found = std::find(m_animators.begin(), m_animators.end(), &animator);
    if (found == m_animators.end()) return;
    *found = nullptr;
    m_animatorsDirty = true;
    if (!m_updating) Compact(m_animators, m_animatorsDirty);
}

void AnimationSystem::Register(Animation& animation)
{
    m_animations.push_back(&animation);
}

void AnimationSystem::Unregister(Animation& animation)
{
    auto found = std::find(m_animations.begin(), m_animations.end(), &animation);
    if (found == m_animations.end()) return;
    *found = nullptr;
    m_animationsDirty = true;
    if (!m_updating) Compact(m_animations, m_animationsDirty);
}

// Skips nulls, so the count is also right when asked for in the middle of a step.
std::size_t AnimationSystem::animatorCount() const
{
    return static_cast<std::size_t>(std::count_if(m_animators.begin(), m_animators.end(),
                                                  [](const Animator* a) { return a != nullptr; }));
}

std::size_t AnimationSystem::animationCount() const
{
    return static_cast<std::size_t>(std::count_if(m_animations.begin(), m_animations.end(),
                                                  [](const Animation* a) { return a != nullptr; }));
}

} // namespace engine
