#pragma once

#include <vector>

#include "engine/runtime/Subsystem.h"

namespace engine {

class Animation;
class Animator;
class Runtime;

// The animation step of the frame loop: evaluates every active, enabled animator and legacy clip
// player, in the order they were activated. Main thread only.
class AnimationSystem : public Subsystem
{
public:
    explicit AnimationSystem(Runtime& runtime);
    ~AnimationSystem() override;

    void OnAnimate(float deltaTime) override;

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    void Register(Animation& animation);
    void Unregister(Animation& animation);

    std::size_t animatorCount() const;
    std::size_t animationCount() const;

private:
    template <class T> static void Compact(std::vector<T*>& list, bool& dirty);

    Runtime& m_runtime;
    // Entries removed during an update are cleared to null and compacted afterwards.
    std::vector<Animator*> m_animators;
    std::vector<Animation*> m_animations;
    bool m_animatorsDirty = false;
    bool m_animationsDirty = false;
    bool m_updating = false;
};

} // namespace engine
