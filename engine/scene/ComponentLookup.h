#pragma once

#include <vector>

#include "engine/scene/detail/ComponentSearch.h"

namespace engine {

class GameObject;

// The typed component look-ups, written once for game objects and components (a component's
// look-ups are those of its object). A class offers them by deriving from ComponentLookup<itself>
// and giving it, as a friend, `const GameObject& lookupOrigin() const`.
//
// A component matches T when it is a T (dynamic_cast: derived classes and interfaces count).
// - GetComponent(s): the object's own components, in order, whether the object is active or not.
// - ...InChildren: the object, then its descendants depth-first in child order.
// - ...InParent: the object, then its parents up to the root.
// The last two skip inactive objects (the object itself counts too) unless `includeInactive`; an
// inactive object's descendants are skipped with it. The forms with `results` clear it first.
template <class Owner> class ComponentLookup
{
public:
    template <class T> T* GetComponent() const { return First<T>(detail::LookupScope::Object, true); }
    template <class T> void GetComponents(std::vector<T*>& results) const
    {
        All(detail::LookupScope::Object, true, results);
    }
    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> results;
        All(detail::LookupScope::Object, true, results);
        return results;
    }

    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        return First<T>(detail::LookupScope::Children, includeInactive);
    }
    template <class T> void GetComponentsInChildren(bool includeInactive, std::vector<T*>& results) const
    {
        All(detail::LookupScope::Children, includeInactive, results);
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& results) const
    {
        All(detail::LookupScope::Children, false, results);
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> results;
        All(detail::LookupScope::Children, includeInactive, results);
        return results;
    }

    template <class T> T* GetComponentInParent(bool includeInactive = false) const
    {
        return First<T>(detail::LookupScope::Parents, includeInactive);
    }
    template <class T> void GetComponentsInParent(bool includeInactive, std::vector<T*>& results) const
    {
        All(detail::LookupScope::Parents, includeInactive, results);
    }
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const
    {
        std::vector<T*> results;
        All(detail::LookupScope::Parents, includeInactive, results);
        return results;
    }

private:
    const GameObject& Origin() const { return static_cast<const Owner&>(*this).lookupOrigin(); }

    template <class T> T* First(detail::LookupScope scope, bool includeInactive) const
    {
        T* found = nullptr;
        detail::VisitComponents(Origin(), scope, includeInactive, &detail::TakeFirst<T>, &found);
        return found;
    }
    template <class T>
    void All(detail::LookupScope scope, bool includeInactive, std::vector<T*>& results) const
    {
        results.clear();
        detail::VisitComponents(Origin(), scope, includeInactive, &detail::AppendEach<T>, &results);
    }
};

} // namespace engine
