#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

// An object of a scene: a name, a tag, a layer, an active flag, a transform and components.
// The world owns game objects; a game object owns its components.
class GameObject final : public Object
{
public:
    // A new root object in the active scene (or the given one), active, with a plain transform
    // (or a RectTransform when asked).
    static GameObject* Create(std::string name = "GameObject");
    static GameObject* Create(std::string name, Scene scene);
    static GameObject* CreateWithRect(std::string name = "GameObject");
    ~GameObject() override;

    Transform* transform() const { return m_transform; }
    Scene scene() const { return Scene(m_sceneHandle); }

    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void SetLayer(int layer);

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Does nothing when the value is the current one. Activation cascades to children whose own
    // flag is on; deactivation runs the deactivation hooks of the subtree and stops its routines.
    void SetActive(bool active);

    // Adds a component, with the components it requires before it. On an active object the new
    // components are created and activated inside the call.
    template <class T> T* AddComponent() { return static_cast<T*>(AddComponent(ComponentTypeOf<T>())); }
    Component* AddComponent(const ComponentType& type);

    template <class T> T* GetComponent() const;
    template <class T> void GetComponents(std::vector<T*>& results) const;
    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> results;
        GetComponents(results);
        return results;
    }
    // This object, then its descendants depth-first in child order; inactive objects are skipped
    // unless asked (this object counts too).
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(bool includeInactive, std::vector<T*>& results) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> results;
        GetComponentsInChildren(includeInactive, results);
        return results;
    }
    // This object, then its parents up to the root.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> void GetComponentsInParent(bool includeInactive, std::vector<T*>& results) const;
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const
    {
        std::vector<T*> results;
        GetComponentsInParent(includeInactive, results);
        return results;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

private:
    friend class World;
    friend class Transform;
    GameObject(std::string name, bool rect);

    std::vector<std::unique_ptr<Component>> m_components;
    Transform* m_transform = nullptr;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    int m_sceneHandle = 0;
};

template <class T> T* GameObject::GetComponent() const
{
    for (const std::unique_ptr<Component>& component : m_components)
        if (T* typed = dynamic_cast<T*>(component.get())) return typed;
    return nullptr;
}

template <class T> void GameObject::GetComponents(std::vector<T*>& results) const
{
    results.clear();
    for (const std::unique_ptr<Component>& component : m_components)
        if (T* typed = dynamic_cast<T*>(component.get())) results.push_back(typed);
}

namespace detail {
template <class T> T* FindInChildren(const GameObject& object, bool includeInactive)
{
    if (!includeInactive && !object.activeInHierarchy()) return nullptr;
    if (T* found = object.GetComponent<T>()) return found;
    for (Transform* child : object.transform()->children())
        if (T* found = FindInChildren<T>(*child->gameObject(), includeInactive)) return found;
    return nullptr;
}

template <class T>
void CollectInChildren(const GameObject& object, bool includeInactive, std::vector<T*>& results)
{
    if (!includeInactive && !object.activeInHierarchy()) return;
    for (const std::unique_ptr<Component>& component : object.components())
        if (T* typed = dynamic_cast<T*>(component.get())) results.push_back(typed);
    for (Transform* child : object.transform()->children())
        CollectInChildren<T>(*child->gameObject(), includeInactive, results);
}
} // namespace detail

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    return detail::FindInChildren<T>(*this, includeInactive);
}

template <class T>
void GameObject::GetComponentsInChildren(bool includeInactive, std::vector<T*>& results) const
{
    results.clear();
    detail::CollectInChildren<T>(*this, includeInactive, results);
}

template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const
{
    for (const Transform* t = m_transform; t != nullptr; t = t->parent()) {
        const GameObject* object = t->gameObject();
        if (!includeInactive && !object->activeInHierarchy()) continue;
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInParent(bool includeInactive, std::vector<T*>& results) const
{
    results.clear();
    for (const Transform* t = m_transform; t != nullptr; t = t->parent()) {
        const GameObject* object = t->gameObject();
        if (!includeInactive && !object->activeInHierarchy()) continue;
        for (const std::unique_ptr<Component>& component : object->components())
            if (T* typed = dynamic_cast<T*>(component.get())) results.push_back(typed);
    }
}

// Component look-ups forward to the game object.
template <class T> T* Component::GetComponent() const
{
    return m_gameObject->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const
{
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const
{
    return m_gameObject->GetComponentInParent<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponents() const
{
    return m_gameObject->GetComponents<T>();
}
template <class T> void Component::GetComponents(std::vector<T*>& results) const
{
    m_gameObject->GetComponents<T>(results);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const
{
    return m_gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
void Component::GetComponentsInChildren(bool includeInactive, std::vector<T*>& results) const
{
    m_gameObject->GetComponentsInChildren<T>(includeInactive, results);
}
template <class T> std::vector<T*> Component::GetComponentsInParent(bool includeInactive) const
{
    return m_gameObject->GetComponentsInParent<T>(includeInactive);
}
template <class T> void Component::GetComponentsInParent(bool includeInactive, std::vector<T*>& results) const
{
    m_gameObject->GetComponentsInParent<T>(includeInactive, results);
}

namespace detail {
template <class T> std::uint32_t HookMaskOf()
{
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        std::uint32_t mask = 0;
        // A hook that cannot be named from here (a non-public override) counts as overridden.
        if constexpr (!requires { &T::OnStart; })
            mask |= HOOK_START;
        else if constexpr (!std::is_same_v<decltype(&T::OnStart), void (Behaviour::*)()>)
            mask |= HOOK_START;
        if constexpr (!requires { &T::OnFrame; })
            mask |= HOOK_FRAME;
        else if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Behaviour::*)()>)
            mask |= HOOK_FRAME;
        if constexpr (!requires { &T::OnLateFrame; })
            mask |= HOOK_LATE_FRAME;
        else if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), void (Behaviour::*)()>)
            mask |= HOOK_LATE_FRAME;
        if constexpr (!requires { &T::OnPhysicsStep; })
            mask |= HOOK_PHYSICS_STEP;
        else if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Behaviour::*)()>)
            mask |= HOOK_PHYSICS_STEP;
        return mask;
    }
}

template <class T> struct RequiredOf
{
    static std::vector<const ComponentType*> Get() { return {}; }
};
template <class T>
requires requires
{
    typename T::RequiredComponents;
}
struct RequiredOf<T>
{
    template <class... R> static std::vector<const ComponentType*> Expand(Requires<R...>*)
    {
        return {&ComponentTypeOf<R>()...};
    }
    static std::vector<const ComponentType*> Get()
    {
        return Expand(static_cast<typename T::RequiredComponents*>(nullptr));
    }
};

std::string ShortTypeNameOf(const std::type_info& type);

template <class T> const ComponentType& ComponentTypeOfImpl()
{
    static const ComponentType s_type = [] {
        ComponentType type;
        type.type = &typeid(T);
        type.name = ShortTypeNameOf(typeid(T));
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            type.create = []() -> Component* { return new T(); };
        type.hooks = HookMaskOf<T>();
        if constexpr (requires { T::DISALLOW_MULTIPLE; }) type.disallowMultiple = T::DISALLOW_MULTIPLE;
        type.required = &RequiredOf<T>::Get;
        type.isInstance = [](const Component& component) {
            return dynamic_cast<const T*>(&component) != nullptr;
        };
        return type;
    }();
    return s_type;
}
} // namespace detail

} // namespace engine

#include "engine/scene/Behaviour.h"
