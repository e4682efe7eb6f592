#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/core/StringUtility.h"
#include "game/core/Utility.h"

namespace Vexmoor {

class SceneExtensions
{
public:
    SceneExtensions() = delete;

    // Among the scene's root objects in order, the first whose hierarchy holds a T on an active object;
    // the first such T of that hierarchy, depth-first. Null when no root carries one.
    template <class T> static T* FindObjectOfType(engine::Scene scene)
    {
        if (!scene.IsValid()) return nullptr;
        for (engine::GameObject* root : scene.GetRootGameObjects())
            if (T* found = root->GetComponentInChildren<T>(false)) return found;
        return nullptr;
    }
    // The same search for a type known at run time (`type` or a class derived from it).
    static engine::Component* FindObjectOfType(engine::Scene scene, const engine::ComponentType& type);
};

class ObjectExtension
{
public:
    ObjectExtension() = delete;

    // Sets the layer of the object and of all its descendants.
    static void SetLayerRecursivily(engine::GameObject& object, int layerIndex);
};

// The name the other subsystems use for the same helper.
using GameObjectExtension = ObjectExtension;

// Searches through an object's descendants by name: depth-first in child order, a child before its own
// children; the object where the search starts is never tested.
class ObjectExtensions
{
public:
    ObjectExtensions() = delete;

    // Appends every descendant whose name equals `name` exactly.
    static void GetTransformsByName(const engine::GameObject& object, std::string_view name,
                                    std::vector<engine::Transform*>& result);
    // Appends every descendant whose name contains `name` under the comparison.
    static void GetTransformsContainsName(const engine::GameObject& object, std::string_view name,
                                          std::vector<engine::Transform*>& result,
                                          StringComparison comparison);
    static std::vector<engine::Transform*> GetTransformsContainsName(const engine::GameObject& object,
                                                                     std::string_view name,
                                                                     StringComparison comparison);
};

class TransformExtension
{
public:
    TransformExtension() = delete;

    // The first descendant whose name contains / ends with `value`, or null.
    static engine::Transform* FindContains(const engine::Transform& transform, std::string_view value,
                                           StringComparison comparison);
    static engine::Transform* FindEndsWidth(const engine::Transform& transform, std::string_view value,
                                            StringComparison comparison);
    // Every such descendant, in search order.
    static std::vector<engine::Transform*> FindContainsRecursive(const engine::Transform& transform,
                                                                 std::string_view value,
                                                                 StringComparison comparison);
    static std::vector<engine::Transform*> FindEndsWidthRecursive(const engine::Transform& transform,
                                                                  std::string_view value,
                                                                  StringComparison comparison);
};

class ComponentCollectionExtensions
{
public:
    ComponentCollectionExtensions() = delete;

    // The first live component of the list whose object's name contains / ends with `name`, ignore case.
    template <class L> static auto GetComponentByContain(const L& list, std::string_view name)
    {
        return FirstByName(
            list, [name](std::string_view objectName) { return Utility::StringContain(objectName, name); });
    }
    template <class L> static auto GetComponentByEndsWidth(const L& list, std::string_view name)
    {
        return FirstByName(
            list, [name](std::string_view objectName) { return Utility::StringEndsWidth(objectName, name); });
    }

private:
    template <class T> static T* PointerOf(T* component) { return component; }
    template <class T> static T* PointerOf(const engine::Ref<T>& component) { return component.get(); }

    template <class L, class F>
    static auto FirstByName(const L& list, F&& matches) -> decltype(PointerOf(*std::begin(list)))
    {
        for (const auto& component : list) {
            engine::GameObject* object = Utility::ObjectOf(component);
            if (object != nullptr && matches(object->name())) return PointerOf(component);
        }
        return nullptr;
    }
};

class ComponentExtensions
{
public:
    ComponentExtensions() = delete;

    // Adds a new T to the component's object.
    template <class T> static T* AddComponent(const engine::Component& component)
    {
        return component.gameObject()->AddComponent<T>();
    }
    // The object's existing T, else a new one.
    template <class T> static T* GetOrAddComponent(const engine::Component& component)
    {
        if (T* existing = component.GetComponent<T>()) return existing;
        return component.gameObject()->AddComponent<T>();
    }
};

} // namespace Vexmoor
