#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace engine::detail {

// Calls physics hooks on scripts so that whatever a hook destroys (itself, the other side, its scene)
// only ends what depended on it. A walk first takes its receivers as references: every behaviour of one
// object, then of a second one (enabled or not, in component order). It then calls each receiver that
// is still alive and whose object is active, for as long as the walk's own condition holds (typically:
// both colliders of the pair still live). Behaviours added during the walk are not called by it.
//
// Walks nest (a hook may move a character controller, which reports its own hits); each level keeps its
// list between walks, so that steady frames do not allocate. The first level is there from the start.
class ScriptCalls
{
public:
    ScriptCalls();
    ScriptCalls(const ScriptCalls&) = delete;
    ScriptCalls& operator=(const ScriptCalls&) = delete;

    // The receivers of one walk; the level is released when it goes out of scope.
    class Receivers
    {
    public:
        // `second` may be null or the same object as `first` (then it is not taken twice); a null or
        // dead `first` takes nobody.
        Receivers(ScriptCalls& calls, GameObject* first, GameObject* second = nullptr);
        ~Receivers();
        Receivers(const Receivers&) = delete;
        Receivers& operator=(const Receivers&) = delete;

        std::size_t size() const { return m_list.size(); }
        // The receiver at `index`, or null when it died or its object is not active in the hierarchy.
        Behaviour* At(std::size_t index) const;
        // Calls `call(behaviour)` on the receiver at `index` when it answers At(); what the hook
        // throws is logged under `hook`.
        template <class F> void Invoke(std::size_t index, const char* hook, F&& call) const;
        // Invokes every receiver in order, checking `keepGoing()` before each one.
        template <class F, class K> void InvokeAll(const char* hook, F&& call, K&& keepGoing) const;

    private:
        ScriptCalls& m_calls;
        std::vector<Ref<Behaviour>>& m_list;
    };

private:
    std::vector<Ref<Behaviour>>& Acquire();
    void Release() { --m_depth; }

    std::deque<std::vector<Ref<Behaviour>>> m_levels; // a deque: references stay valid as it grows
    std::size_t m_depth = 0;
};

template <class F> void ScriptCalls::Receivers::Invoke(std::size_t index, const char* hook, F&& call) const
{
    Behaviour* behaviour = At(index);
    if (behaviour == nullptr) return;
    World::Current().SafeCall(*behaviour, hook, [&] { call(*behaviour); });
}

template <class F, class K>
void ScriptCalls::Receivers::InvokeAll(const char* hook, F&& call, K&& keepGoing) const
{
    for (std::size_t i = 0; i < m_list.size(); ++i) {
        if (!keepGoing()) return;
        Invoke(i, hook, call);
    }
}

} // namespace engine::detail
