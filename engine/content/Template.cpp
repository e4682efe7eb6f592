/*
 * Builds live object hierarchies from JSON templates and writes live hierarchies back as JSON.
 * Both Instantiate overloads go through Build, which creates the objects, applies their fields,
 * sets the root's name and pose, and only then commits and activates them. In the other direction,
 * WriteTemplate first numbers the whole hierarchy and then writes it recursively, so references
 * can be expressed as local ids. A Template holds a shared, immutable JSON document that is never
 * null.
 */
#include "engine/content/Template.h"

#include <unordered_map>

#include "engine/content/ContentException.h"
#include "engine/content/ContentSystem.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/detail/ContentJson.h"
#include "engine/content/detail/HierarchyBuilder.h"
#include "engine/content/detail/JsonText.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

GameObject* Build(const Template& original, Transform* parent, bool worldPositionStays,
                  const Vector3* position, const Quaternion* rotation)
{
    ContentSystem& content = ContentSystem::Current();
    World& world = World::Current();
    // The copy goes into its parent's scene, or into the active scene when it has no parent.
    int scene = parent != nullptr ? parent->gameObject()->scene().handle() : world.activeScene().handle();
    HierarchyBuilder builder(world, content.assets(), &content.project(), scene);
    GameObject* root = builder.AddTemplate(original, parent);
    // Has to run before the pose is handled below: the worldPositionStays branch reads the pose
    // the fields set, and an explicit pose must replace it.
    builder.ApplyFields();
    root->SetName(root->name() + "(Clone)");
    Transform* transform = root->transform();
    // An explicit pose takes effect only when both pointers are given, and it then takes
    // precedence over worldPositionStays.
    if (position != nullptr && rotation != nullptr) {
        transform->SetPositionAndRotation(*position, *rotation);
    } else if (parent != nullptr && worldPositionStays) {
        // The template's pose is a world pose.
        Vector3 local = transform->localPosition();
        Quaternion localRotation = transform->localRotation();
        // The values read as local are set again as world values. Under an unrotated, unscaled
        // parent at x = 10, a template at x = 2 ends at world x = 2; without this branch it would
        // stay at local x = 2, which is world x = 12.
        transform->SetPositionAndRotation(local, localRotation);
    }
    // Name and pose are final before these two calls, so code they run does not see a
    // half-prepared root.
    builder.Commit();
    builder.Activate();
    return root;
}

// Ids for every object (standing for its transform too) and component of a hierarchy.
class HierarchyNamer final : public IReferenceNamer
{
public:
    explicit HierarchyNamer(const GameObject& root) { Number(root); }

    std::optional<std::int64_t> LocalId(const Object& object) override
    {
        auto found = m_ids.find(&object);
        // An object outside the numbered hierarchy has no local id.
        if (found == m_ids.end()) return std::nullopt;
        return found->second;
    }

private:
    void Number(const GameObject& object)
    {
        // Ids run depth first: a root with one extra component and one child gets 1, the component
        // 2 and the child 3.
        std::int64_t id = m_next++;
        m_ids[&object] = id;
        m_ids[object.transform()] = id;
        // The transform is also in the component list; numbering it again would overwrite the id
        // it shares with its object.
        for (const std::unique_ptr<Component>& component : object.components())
            if (component.get() != object.transform()) m_ids[component.get()] = m_next++;
        for (Transform* child : object.transform()->children())
            Number(*child->gameObject());
    }

    std::unordered_map<const Object*, std::int64_t> m_ids;
    std::int64_t m_next = 1;
};

// Writes one object and, recursively, its children. The object must belong to the hierarchy the
// namer was built from, because the ids are dereferenced without a test.
Json WriteObject(const GameObject& object, HierarchyNamer& namer, const TypeRegistry& registry)
{
    Json description = Json::object();
    description["id"] = *namer.LocalId(object);
    description["name"] = object.name();
    description["tag"] = object.tag();
    description["layer"] = object.layer();
    description["active"] = object.activeSelf();
    // The key is written only for a RectTransform; a plain transform leaves it out.
    if (dynamic_cast<const RectTransform*>(object.transform()) != nullptr) description["rect"] = true;
    description["transform"] = WriteFields(*object.transform(), &namer);
    Json components = Json::array();
    for (const std::unique_ptr<Component>& component : object.components()) {
        // The transform already has its own "transform" entry.
        if (component.get() == object.transform()) continue;
        Json entry = Json::object();
        entry["type"] = registry.ComponentName(component->componentType());
        entry["id"] = *namer.LocalId(*component);
        entry["enabled"] = component->enabled();
        entry["fields"] = WriteFields(*component, &namer);
        components.push_back(std::move(entry));
    }
    description["components"] = std::move(components);
    Json children = Json::array();
    for (Transform* child : object.transform()->children())
        children.push_back(WriteObject(*child->gameObject(), namer, registry));
    description["children"] = std::move(children);
    return description;
}

} // namespace

Template::Template() : m_description(std::make_shared<const JsonDocument>(JsonDocument{Json::object()})) {}

Template::Template(std::shared_ptr<const JsonDocument> description)
{
    SetDescription(std::move(description));
}

Template::~Template() = default;

std::shared_ptr<const JsonDocument> Template::ParseDescription(std::string_view text, std::string_view file)
{
    return std::make_shared<const JsonDocument>(JsonDocument{ParseJsonText<Json>(text, file)});
}

void Template::SetDescription(std::shared_ptr<const JsonDocument> description)
{
    // Null is replaced by an empty object, which keeps m_description non-null.
    m_description = description != nullptr
                        ? std::move(description)
                        : std::make_shared<const JsonDocument>(JsonDocument{Json::object()});
}

GameObject* Instantiate(const Template& original, Transform* parent, bool worldPositionStays)
{
    return Build(original, parent, worldPositionStays, nullptr, nullptr);
}

GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent)
{
    // With an explicit pose the worldPositionStays flag has no effect, so false is passed.
    return Build(original, parent, false, &position, &rotation);
}

Json WriteTemplate(const GameObject& root)
{
    // Numbering the whole tree before writing lets an early object refer to one that is written
    // later.
    HierarchyNamer namer(root);
    return WriteObject(root, namer, TypeRegistry::Global());
}

} // namespace engine
