#pragma once

// The walk behind the typed component look-ups. Implementation machinery: include
// engine/scene/ComponentLookup.h instead.

#include <vector>

namespace engine {
class Component;
class GameObject;
} // namespace engine

namespace engine::detail {

enum class LookupScope
{
    Object,   // the object's components
    Children, // the object, then its descendants depth-first in child order
    Parents,  // the object, then its parents up to the root
};

// Offers the components of `scope`, in order, to `take` until it answers true. Inactive objects are
// skipped (with their descendants, for Children) unless `includeInactive`.
void VisitComponents(const GameObject& origin, LookupScope scope, bool includeInactive,
                     bool (*take)(Component& component, void* context), void* context);

// `take` for a single result: keeps the first T in the T* that `context` points to.
template <class T> bool TakeFirst(Component& component, void* context)
{
    T* typed = dynamic_cast<T*>(&component);
    if (typed == nullptr) return false;
    *static_cast<T**>(context) = typed;
    return true;
}

// `take` for a list: appends every T to the std::vector<T*> that `context` points to.
template <class T> bool AppendEach(Component& component, void* context)
{
    if (T* typed = dynamic_cast<T*>(&component)) static_cast<std::vector<T*>*>(context)->push_back(typed);
    return false;
}

} // namespace engine::detail
