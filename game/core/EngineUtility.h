#pragma once

#include <cstddef>
#include <vector>

#include "game/core/Utility.h"

namespace Vexmoor {

// The engine-aware null tests of Utility under the name the engine-facing code uses, and tests of
// collections.
class EngineUtility
{
public:
    EngineUtility() = delete;

    template <class... T> static bool IsNull(const T&... values) { return Utility::IsNull(values...); }
    template <class... T> static bool IsNotNull(const T&... values) { return Utility::IsNotNull(values...); }

    // At least one element (a collection here is never null).
    template <class C> static bool IsValidCollection(const C& list) { return !list.empty(); }
    template <class C> static bool IsUnvalidCollection(const C& list) { return !IsValidCollection(list); }
    // 0 <= index < count of a valid list.
    template <class C> static bool IsValidIndex(const C& list, int index)
    {
        return IsValidCollection(list) && index >= 0 && static_cast<std::size_t>(index) < list.size();
    }

    // Sets the active state of every object of the list that is not null.
    template <class L> static void SetActive(const L& objects, bool status)
    {
        for (const auto& element : objects)
            if (engine::GameObject* object = Utility::ObjectOf(element)) object->SetActive(status);
    }
};

} // namespace Vexmoor
