/*
 * Walks transform hierarchies to find objects by name or component type, or to change their layer.
 * The name searches share two recursive helpers, one stopping at the first match and one gathering
 * all matches; the public methods only supply the name test. These searches skip the starting
 * object and take in inactive ones, while the component search tests the starting object and
 * passes over inactive branches. The recursion goes as deep as the hierarchy.
 */
#include "game/core/ObjectExtensions.h"

#include <memory>
#include <typeinfo>

namespace Vexmoor {

namespace {

// Depth-first in child order, a child before its own children; the start is not tested.
template <class F> engine::Transform* FindFirst(const engine::Transform& start, F&& matches)
{
    // With children A and B, where A has a child A1, the order is A, A1, B: a match deep under A
    // wins over B itself.
    for (engine::Transform* child : start.children()) {
        if (matches(*child)) return child;
        // The predicate is passed on as an lvalue, so the whole search uses one object and makes
        // no copies.
        if (engine::Transform* found = FindFirst(*child, matches)) return found;
    }
    return nullptr;
}

// Same order as FindFirst, but a match does not end the descent: matches below a matching
// transform are collected too. Results are appended and existing entries of the list stay.
template <class F>
void CollectAll(const engine::Transform& start, F&& matches, std::vector<engine::Transform*>& result)
{
    for (engine::Transform* child : start.children()) {
        if (matches(*child)) result.push_back(child);
        CollectAll(*child, matches, result);
    }
}

// The first component of the type on an active object of the hierarchy, depth-first in child order.
engine::Component* FindInActiveHierarchy(const engine::GameObject& object, const engine::ComponentType& type)
{
    // An inactive object ends the search of its whole branch, since its descendants cannot be
    // active in the hierarchy either.
    if (!object.activeInHierarchy()) return nullptr;
    for (const std::unique_ptr<engine::Component>& owned : object.components()) {
        engine::Component& component = *owned;
        // When the type supplies its own instance test, that test decides. Otherwise the
        // component's dynamic type must equal the type exactly, so a derived class does not match.
        if (type.isInstance != nullptr ? type.isInstance(component) : typeid(component) == *type.type)
            return &component;
    }
    // Children are searched only after all components of this object, so a match on the parent
    // comes before one on a child.
    for (engine::Transform* child : object.transform()->children())
        if (engine::Component* found = FindInActiveHierarchy(*child->gameObject(), type)) return found;
    return nullptr;
}

// Covers the given transform as well as its descendants, with no check for activity, so inactive
// objects change layer too.
void SetLayer(engine::Transform& transform, int layer)
{
    transform.gameObject()->SetLayer(layer);
    for (engine::Transform* child : transform.children())
        SetLayer(*child, layer);
}

} // namespace

engine::Component* SceneExtensions::FindObjectOfType(engine::Scene scene, const engine::ComponentType& type)
{
    if (!scene.IsValid()) return nullptr;
    // A match under an earlier root wins, however deep it lies, over one directly on a later root.
    for (engine::GameObject* root : scene.GetRootGameObjects())
        if (engine::Component* found = FindInActiveHierarchy(*root, type)) return found;
    return nullptr;
}

void ObjectExtension::SetLayerRecursivily(engine::GameObject& object, int layerIndex)
{
    SetLayer(*object.transform(), layerIndex);
}

void ObjectExtensions::GetTransformsByName(const engine::GameObject& object, std::string_view name,
                                           std::vector<engine::Transform*>& result)
{
    // The comparison is exact, including case. The view is captured without copying its text,
    // which is enough because the predicate is not kept after the call.
    CollectAll(
        *object.transform(), [name](const engine::Transform& t) { return t.name() == name; }, result);
}

void ObjectExtensions::GetTransformsContainsName(const engine::GameObject& object, std::string_view name,
                                                 std::vector<engine::Transform*>& result,
                                                 StringComparison comparison)
{
    CollectAll(
        *object.transform(),
        [name, comparison](const engine::Transform& t) {
            return StringUtility::Contains(t.name(), name, comparison);
        },
        result);
}

std::vector<engine::Transform*> ObjectExtensions::GetTransformsContainsName(const engine::GameObject& object,
                                                                            std::string_view name,
                                                                            StringComparison comparison)
{
    // Starts from an empty list, so the result holds only this search's matches, and is empty when
    // there are none.
    std::vector<engine::Transform*> result;
    GetTransformsContainsName(object, name, result, comparison);
    return result;
}

engine::Transform* TransformExtension::FindContains(const engine::Transform& transform,
                                                    std::string_view value, StringComparison comparison)
{
    return FindFirst(transform, [value, comparison](const engine::Transform& t) {
        return StringUtility::Contains(t.name(), value, comparison);
    });
}

engine::Transform* TransformExtension::FindEndsWidth(const engine::Transform& transform,
                                                     std::string_view value, StringComparison comparison)
{
    return FindFirst(transform, [value, comparison](const engine::Transform& t) {
        return StringUtility::EndsWith(t.name(), value, comparison);
    });
}

std::vector<engine::Transform*> TransformExtension::FindContainsRecursive(const engine::Transform& transform,
                                                                          std::string_view value,
                                                                          StringComparison comparison)
{
    std::vector<engine::Transform*> result;
    CollectAll(
        transform,
        [value, comparison](const engine::Transform& t) {
            return StringUtility::Contains(t.name(), value, comparison);
        },
        result);
    return result;
}

std::vector<engine::Transform*> TransformExtension::FindEndsWidthRecursive(const engine::Transform& transform,
                                                                           std::string_view value,
                                                                           StringComparison comparison)
{
    std::vector<engine::Transform*> result;
    CollectAll(
        transform,
        [value, comparison](const engine::Transform& t) {
            return StringUtility::EndsWith(t.name(), value, comparison);
        },
        result);
    return result;
}

} // namespace Vexmoor
