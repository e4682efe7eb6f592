#pragma once

#include <span>
#include <vector>

namespace engine {

class Transform;

// The watched transforms whose world pose changed since their watcher last took them: an engine module
// that mirrors many transforms (the physics world) reads what moved instead of scanning all it mirrors.
// A transform is watched by one log at most and is listed once, however often it changed. Whoever
// watches a transform unwatches it before the log goes; a transform destroyed while watched leaves the
// log by itself.
class TransformChangeLog
{
public:
    TransformChangeLog() = default;
    TransformChangeLog(const TransformChangeLog&) = delete;
    TransformChangeLog& operator=(const TransformChangeLog&) = delete;

    // A changed transform, with the tag its watcher gave it.
    struct Entry
    {
        Transform* transform;
        void* tag;
    };

    // From now on the transform's pose changes (its own, and those its ancestors pass down) are listed
    // here with `tag`. A transform watched by another log moves to this one.
    void Watch(Transform& transform, void* tag);
    void Unwatch(Transform& transform);

    // The transforms changed since the last call, each once; the log starts over empty. The span stays
    // valid until the next call.
    std::span<const Entry> Take();

    // Until Release, changes of the transform itself are not listed (what moves below it is, as ever):
    // for the watcher that writes a transform from what it mirrors and has nothing to catch up on.
    // Answers false, and holds nothing, when this log does not watch the transform or lists it already.
    bool Hold(Transform& transform);
    // Ends a hold that Hold answered true for.
    void Release(Transform& transform);

private:
    friend class Transform;
    void Add(Transform& transform);

    std::vector<Entry> m_changed;
    std::vector<Entry> m_taken;
    std::size_t m_watched = 0; // both lists hold this many without growing
};

} // namespace engine
