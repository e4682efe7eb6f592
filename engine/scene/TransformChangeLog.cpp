/*
 * Keeps a list of the watched transforms that changed, each at most once, by means of the flag
 * m_logged on the transform: Add sets it along with the entry, Take and Unwatch clear it. Take
 * hands the list out by swapping two vectors, and Hold sets the flag without an entry, so that
 * changes pass unlisted.
 */
#include "engine/scene/TransformChangeLog.h"

#include <algorithm>

#include "engine/scene/Transform.h"

namespace engine {

void TransformChangeLog::Watch(Transform& transform, void* tag)
{
    if (transform.m_changeLog != this) {
        if (transform.m_changeLog != nullptr) transform.m_changeLog->Unwatch(transform);
        transform.m_changeLog = this;
        // Room for every watched transform in both lists, so that a steady frame never grows them.
        if (++m_watched > m_changed.capacity()) {
            m_changed.reserve(2 * m_watched);
            m_taken.reserve(2 * m_watched);
        }
    } else if (transform.m_logged) {
        // The waiting entry still carries the old tag, so it is updated too; a held transform has
        // no entry to find.
        for (Entry& entry : m_changed)
            if (entry.transform == &transform) entry.tag = tag;
    }
    transform.m_watchTag = tag;
}

void TransformChangeLog::Unwatch(Transform& transform)
{
    if (transform.m_changeLog != this) return;
    if (transform.m_logged) {
        std::erase_if(m_changed, [&](const Entry& entry) { return entry.transform == &transform; });
        transform.m_logged = false;
    }
    transform.m_changeLog = nullptr;
    transform.m_watchTag = nullptr;
    --m_watched;
}

std::span<const TransformChangeLog::Entry> TransformChangeLog::Take()
{
    for (const Entry& entry : m_changed)
        entry.transform->m_logged = false;
    // The swap keeps both buffers; clear then drops the entries of the previous take, whose span
    // ends here.
    m_taken.swap(m_changed);
    m_changed.clear();
    return m_taken;
}

bool TransformChangeLog::Hold(Transform& transform)
{
    if (transform.m_changeLog != this || transform.m_logged) return false;
    // Listed as far as MarkDirty can tell, without an entry.
    transform.m_logged = true;
    return true;
}

void TransformChangeLog::Release(Transform& transform)
{
    if (transform.m_changeLog == this) transform.m_logged = false;
}

void TransformChangeLog::Add(Transform& transform)
{
    transform.m_logged = true;
    m_changed.push_back(Entry{&transform, transform.m_watchTag});
}

} // namespace engine
