#pragma once

#include <functional>
#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/core/CollectionExtensions.h"

namespace Vexmoor {

// A settings asset holding an authored, ordered list of records (the level list, the enemy list),
// with linear searches. Entries that are unset or whose asset is gone are skipped by the searches and
// by ForEach, but keep their place in the indices.
template <class T> class Database : public engine::ScriptableAsset
{
public:
    using Predicate = std::function<bool(const T&)>;
    using Action = std::function<void(T&)>;

    void VisitFields(engine::FieldVisitor& visitor) override
    {
        engine::ScriptableAsset::VisitFields(visitor);
        engine::Field(visitor, "m_elemets", m_elemets);
    }

    const std::vector<engine::Ref<T>>& GetElements() const { return m_elemets; }

    // The element at the index wrapped into the list in both directions (-1 is the last).
    // Throws ArgumentException on an empty list.
    T* GetByIndex(int index) const
    {
        return m_elemets[static_cast<std::size_t>(CollectionsExtensions::GetCircularIndex(m_elemets, index))]
            .get();
    }

    void ForEach(const Action& action) const
    {
        if (!action) return;
        for (const engine::Ref<T>& element : m_elemets)
            if (T* live = element.get()) action(*live);
    }

    // The first match in list order; null when none matches or the predicate is empty.
    T* Search(const Predicate& predicate) const
    {
        const int index = IndexOf(predicate);
        return index < 0 ? nullptr : m_elemets[static_cast<std::size_t>(index)].get();
    }

    // The last match (scanned from the end); null when none matches or the predicate is empty.
    T* SearchLast(const Predicate& predicate) const
    {
        if (!predicate) return nullptr;
        for (auto it = m_elemets.rbegin(); it != m_elemets.rend(); ++it)
            if (T* live = it->get(); live != nullptr && predicate(*live)) return live;
        return nullptr;
    }

    // The index of the first match; -1 when none matches or the predicate is empty.
    int IndexOf(const Predicate& predicate) const
    {
        if (!predicate) return -1;
        for (std::size_t i = 0; i < m_elemets.size(); ++i)
            if (T* live = m_elemets[i].get(); live != nullptr && predicate(*live)) return static_cast<int>(i);
        return -1;
    }

protected:
    Database() = default;

    std::vector<engine::Ref<T>> m_elemets;
};

} // namespace Vexmoor
