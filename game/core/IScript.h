#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Component;
class RectTransform;
class Transform;
} // namespace engine

namespace Vexmoor {

// The view of a game component that gameplay interfaces pass around without knowing its class.
// Gameplay interfaces derive virtually from it; `Script` implements it once.
class IScript
{
public:
    virtual ~IScript() = default;

    virtual engine::Transform* transform() const = 0;
    virtual engine::GameObject* gameObject() const = 0;
    // The transform as a UI rectangle transform, or null when it is a plain one.
    virtual engine::RectTransform* rectTransform() const = 0;
    virtual bool enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool isActiveAndEnabled() const = 0;
    virtual const std::string& tag() const = 0;
    virtual void SetTag(std::string tag) = 0;
    virtual const std::string& name() const = 0;
    virtual void SetName(std::string name) = 0;
    // Exact comparison with the object's tag.
    virtual bool CompareTag(std::string_view tag) const = 0;
    // The engine's identity of the component: unique, never reused within a run.
    virtual std::int32_t GetInstanceID() const = 0;
    // Engine-aware equality: false when `other` is null or destroyed, else equal instance ids.
    virtual bool Equals(const engine::Ref<IScript>& other) const = 0;

    // The engine component behind this view; the typed look-ups below go through it.
    virtual engine::Component& component() const = 0;

    template <class T> T* GetComponent() const { return component().GetComponent<T>(); }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        return component().GetComponentInChildren<T>(includeInactive);
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        return component().GetComponentsInChildren<T>(includeInactive);
    }
    template <class T> void GetComponentsInChildren(bool includeInactive, std::vector<T*>& results) const
    {
        component().GetComponentsInChildren<T>(includeInactive, results);
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& results) const
    {
        component().GetComponentsInChildren<T>(false, results);
    }
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const
    {
        return component().GetComponentsInParent<T>(includeInactive);
    }
    template <class T> void GetComponentsInParent(bool includeInactive, std::vector<T*>& results) const
    {
        component().GetComponentsInParent<T>(includeInactive, results);
    }
    template <class T> void GetComponents(std::vector<T*>& results) const
    {
        component().GetComponents<T>(results);
    }
    template <class T> std::vector<T*> GetComponents() const { return component().GetComponents<T>(); }
};

} // namespace Vexmoor
