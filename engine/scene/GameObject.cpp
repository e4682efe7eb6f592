/*
 * Constructs game objects complete with their transform and passes creation in a scene, activation
 * and adding components on to the current world. Layers are handled here, with a counter shared by
 * all objects that tells others when to look at them again.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/RectTransform.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
// Room for the transform and two more components from the start: three pointers take the
// allocator's smallest block anyway, and most objects then never grow their list.
constexpr std::size_t INITIAL_COMPONENT_CAPACITY = 3;
// Layers are bit positions of 32-bit masks.
constexpr int MAX_LAYER = 31;
} // namespace

// The transform is set up by hand, not through AddComponent, so its back pointer, type and created
// flag must all be filled in here. Component's look-ups and componentType() dereference the first
// two unchecked.
GameObject::GameObject(std::string name, bool rect) : NamedObject(std::move(name))
{
    m_components.reserve(INITIAL_COMPONENT_CAPACITY);
    std::unique_ptr<Transform> transform =
        rect ? std::make_unique<RectTransform>() : std::make_unique<Transform>();
    transform->m_gameObject = this;
    transform->m_type = rect ? &ComponentTypeOf<RectTransform>() : &ComponentTypeOf<Transform>();
    transform->m_created = true;
    // Taken before the move below empties the unique_ptr; the transform itself keeps its address.
    m_transform = transform.get();
    // The mask must cover every component in the list, so it starts with the transform's own
    // hooks.
    m_componentHooks = transform->m_type->hooks;
    m_components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name)
{
    World& world = World::Current();
    return world.CreateGameObject(std::move(name), world.activeScene().handle(), false);
}

GameObject* GameObject::Create(std::string name, Scene scene)
{
    return World::Current().CreateGameObject(std::move(name), scene.handle(), false);
}

GameObject* GameObject::CreateWithRect(std::string name)
{
    World& world = World::Current();
    return world.CreateGameObject(std::move(name), world.activeScene().handle(), true);
}

void GameObject::SetLayer(int layer)
{
    if (layer < 0 || layer > MAX_LAYER)
        throw ArgumentOutOfRangeException("GameObject layer must be in 0.." + std::to_string(MAX_LAYER) +
                                          ", got " + std::to_string(layer));
    // Setting the current layer again must not count as a change: going from 0 to 5 and then to 5
    // again adds one, not two.
    if (layer == m_layer) return;
    m_layer = layer;
    ++s_layerChanges;
}

void GameObject::SetActive(bool active)
{
    World::Current().SetActive(*this, active);
}

Component* GameObject::AddComponent(const ComponentType& type)
{
    return World::Current().AddComponent(*this, type);
}

} // namespace engine
