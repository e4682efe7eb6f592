/*
 * Copies a live object hierarchy in two passes and activates the result last. The first pass
 * creates the objects and components and records which copy belongs to which original; the second
 * carries field values across and uses that record to turn references to originals into references
 * to their copies. Placement and the active flags follow. Activation comes at the end because it
 * runs hooks that may destroy what was just built. The public entry points all lead to
 * CopyHierarchy.
 */
#include "engine/scene/Instantiate.h"

#include <unordered_map>

#include "engine/core/Exceptions.h"
#include "engine/scene/FieldTree.h"
#include "engine/scene/RectTransform.h"

namespace engine {

namespace {
// Lives for one CopyHierarchy call. It must be complete before any field is copied, because a
// component can refer to an object that comes later in the tree.
struct CloneState
{
    // Holds game objects, transforms and the other components alike. A lookup that finds nothing
    // means the object has no copy.
    std::unordered_map<const Object*, Object*> map;
    // Parents come before their children, since each object is added before the recursion goes
    // down.
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
};

GameObject* CopyStructure(World& world, const GameObject& original, Transform* parent, CloneState& state,
                          int sceneHandle)
{
    bool rect = dynamic_cast<const RectTransform*>(original.transform()) != nullptr;
    GameObject* copy = world.CreateGameObject(original.name(), sceneHandle, rect);
    // The copy stays inactive until the whole hierarchy is built and its fields copied.
    world.SetActive(*copy, false);
    if (parent != nullptr) copy->transform()->SetParent(parent, false);
    state.map[&original] = copy;
    state.map[original.transform()] = copy->transform();
    state.pairs.emplace_back(&original, copy);
    for (const std::unique_ptr<Component>& component : original.components()) {
        // The new object already has a transform, mapped above; adding it here would map it a
        // second time.
        if (component.get() == original.transform()) continue;
        Component* made = world.AddComponent(*copy, component->componentType());
        // A component that could not be added stays unmapped: the field pass skips it, and
        // references to it keep pointing at the original.
        if (made != nullptr) state.map[component.get()] = made;
    }
    for (Transform* child : original.transform()->children())
        CopyStructure(world, *child->gameObject(), copy->transform(), state, sceneHandle);
    return copy;
}
} // namespace

GameObject* World::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays,
                               const Vector3* position, const Quaternion* rotation)
{
    return CopyHierarchy(original, parent, worldPositionStays, position, rotation, nullptr, nullptr);
}

Component* World::Instantiate(const Component& original, Transform* parent, bool worldPositionStays,
                              const Vector3* position, const Quaternion* rotation)
{
    // Checked here because the call below dereferences the component's game object.
    if (!Object::IsValid(&original) || original.gameObject() == nullptr)
        throw ArgumentException("Instantiate: the component to copy is null or destroyed");
    Component* copy = nullptr;
    CopyHierarchy(*original.gameObject(), parent, worldPositionStays, position, rotation, &original, &copy);
    return copy;
}

GameObject* World::CopyHierarchy(const GameObject& original, Transform* parent, bool worldPositionStays,
                                 const Vector3* position, const Quaternion* rotation, const Component* wanted,
                                 Component** wantedCopy)
{
    if (!Object::IsValid(&original))
        throw ArgumentException("Instantiate: the object to copy is null or destroyed");
    CloneState state;
    // The copy belongs to the parent's scene, or to the active scene when there is no parent.
    int sceneHandle = parent != nullptr ? parent->gameObject()->scene().handle() : m_activeScene;
    // Built without the destination parent. If that parent lies inside the original, attaching now
    // would add the copy to a child list that is still being walked.
    GameObject* root = CopyStructure(*this, original, nullptr, state, sceneHandle);
    root->SetName(original.name() + "(Clone)");

    // References that leave the hierarchy, and null ones, are not in the map and pass through
    // unchanged.
    auto remap = [&state](Object* object) -> Object* {
        auto found = state.map.find(object);
        return found != state.map.end() ? found->second : object;
    };
    for (auto& [source, copy] : state.pairs) {
        copy->SetTag(source->tag());
        copy->SetLayer(source->layer());
        const auto& from = source->components();
        for (const std::unique_ptr<Component>& component : from) {
            auto target = state.map.find(component.get());
            if (target == state.map.end()) continue;
            // One VisitFields implementation serves both directions: it fills the capture from the
            // original, then reads it back into the copy.
            FieldCapture capture;
            component->VisitFields(capture);
            FieldApply apply(capture.root(), remap);
            static_cast<Component*>(target->second)->VisitFields(apply);
            auto* copyComponent = static_cast<Component*>(target->second);
            copyComponent->m_enabled = component->m_enabled;
        }
    }

    Transform* rootTransform = root->transform();
    if (parent != nullptr) rootTransform->SetParent(parent, false);
    // Position and rotation count only as a pair. With a parent, no pair and worldPositionStays
    // false, neither branch runs and the copied local values stand.
    if (position != nullptr && rotation != nullptr)
        rootTransform->SetPositionAndRotation(*position, *rotation);
    else if (parent == nullptr || worldPositionStays)
        rootTransform->SetPositionAndRotation(original.transform()->position(),
                                              original.transform()->rotation());
    // Own flags of the copies, then activation from the root down.
    for (auto& [source, copy] : state.pairs)
        if (copy != root) copy->m_activeSelf = source->activeSelf();
    Component* copyOfWanted = nullptr;
    if (wanted != nullptr) {
        auto found = state.map.find(wanted);
        if (found != state.map.end()) copyOfWanted = static_cast<Component*>(found->second);
    }
    // Taken before activation, because afterwards the raw pointers may dangle; the life blocks can
    // still tell whether their objects exist.
    const std::shared_ptr<detail::ObjectLife> rootLife = root->lifeBlock();
    const std::shared_ptr<detail::ObjectLife> wantedLife =
        copyOfWanted != nullptr ? copyOfWanted->lifeBlock() : nullptr;
    // An inactive original gives an inactive copy.
    SetActive(*root, original.activeSelf());
    // The copy's hooks may have destroyed it (or the wanted component) at once.
    if (wantedCopy != nullptr)
        *wantedCopy = wantedLife != nullptr && wantedLife->object != nullptr ? copyOfWanted : nullptr;
    return rootLife->object != nullptr ? root : nullptr;
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays)
{
    return World::Current().Instantiate(original, parent, worldPositionStays);
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent)
{
    return World::Current().Instantiate(original, parent, false, &position, &rotation);
}

} // namespace engine
