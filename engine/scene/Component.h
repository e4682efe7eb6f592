#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/scene/ComponentLookup.h"

namespace engine {

class FieldVisitor;
class GameObject;
class Transform;
class RectTransform;
struct ComponentType;

// A part of a game object. Lifecycle hooks are virtual; the engine calls them as documented
// in the frame-loop rules (creation and activation inside the call on an active object, deferred
// creation on an inactive one, deactivation, destruction at the end of the frame). Its component
// look-ups (ComponentLookup) are those of its game object.
class Component : public Object, public ComponentLookup<Component>
{
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    RectTransform* rectTransform() const;

    // The game object's name (empty without one; setting it then throws InvalidOperationException).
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
    friend class ComponentLookup<Component>;

    const GameObject& lookupOrigin() const { return *m_gameObject; }

    // What the walk over behaviours reads (with the flag above and the virtual table) comes first,
    // within the object's first 48 bytes.
    bool m_created = false;
    bool m_activated = false; // OnActivate has run and OnDeactivate has not
    const ComponentType* m_type = nullptr;
    GameObject* m_gameObject = nullptr;
    std::uint64_t m_creationIndex = 0;
};

} // namespace engine
