#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentLookup.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

// An object of a scene: a name, a tag, a layer, an active flag, a transform and components, with
// the typed component look-ups of ComponentLookup. The world owns game objects; a game object owns
// its components.
class GameObject final : public NamedObject, public ComponentLookup<GameObject>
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
    // How many times a game object's layer changed, over all of them: what mirrors layers (the
    // physics world) looks at them again only when this moved on.
    static std::uint64_t layerChanges() { return s_layerChanges; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Does nothing when the value is the current one. Activation cascades to children whose own
    // flag is on; deactivation runs the deactivation hooks of the subtree and stops its routines.
    void SetActive(bool active);

    // Adds a component, with the components it requires before it. On an active object the new
    // components are created and activated inside the call.
    template <class T> T* AddComponent() { return static_cast<T*>(AddComponent(ComponentTypeOf<T>())); }
    Component* AddComponent(const ComponentType& type);

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    // The hook flags of its components' classes together (ComponentType::hooks): a walk that calls one
    // hook passes over an object none of whose components has it without looking at them.
    std::uint32_t componentHooks() const { return m_componentHooks; }

private:
    friend class World;
    friend class Transform;
    friend class ComponentLookup<GameObject>;
    GameObject(std::string name, bool rect);

    const GameObject& lookupOrigin() const { return *this; }

    std::vector<std::unique_ptr<Component>> m_components;
    std::uint32_t m_componentHooks = 0;
    Transform* m_transform = nullptr;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    int m_sceneHandle = 0;

    static inline std::uint64_t s_layerChanges = 0;
};

} // namespace engine
