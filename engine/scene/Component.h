#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class FieldVisitor;
class GameObject;
class Transform;
class RectTransform;
struct ComponentType;

// A part of a game object. Lifecycle hooks are virtual; the engine calls them as documented
// in the frame-loop rules (creation and activation inside the call on an active object, deferred
// creation on an inactive one, deactivation, destruction at the end of the frame).
class Component : public Object
{
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    RectTransform* rectTransform() const;

    const std::string& name() const override;
    void SetName(std::string name) override;
    const std::string& tag() const;
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const;

    // Components other than behaviours, colliders and renderers are always enabled.
    bool enabled() const { return m_enabled; }
    virtual void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    const ComponentType& componentType() const { return *m_type; }

    // The authored fields (load, save, clone). Derived classes call their base first.
    virtual void VisitFields(FieldVisitor& visitor);

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> void GetComponents(std::vector<T*>& results) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(bool includeInactive, std::vector<T*>& results) const;
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;
    template <class T> void GetComponentsInParent(bool includeInactive, std::vector<T*>& results) const;

    // True once OnCreate has run.
    bool isCreated() const { return m_created; }

protected:
    virtual void OnCreate() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnDestroyed() {}

    bool m_enabled = true;

private:
    friend class World;
    friend class GameObject;

    GameObject* m_gameObject = nullptr;
    const ComponentType* m_type = nullptr;
    std::uint64_t m_creationIndex = 0;
    bool m_created = false;
    bool m_activated = false; // OnActivate has run and OnDeactivate has not
};

} // namespace engine
