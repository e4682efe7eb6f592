/*
 * Builds game objects from JSON descriptions in two passes, then switches them on. AddObject and
 * AddTemplate create objects and components inactive, note their ids per file and queue each block
 * of fields in m_pending. ApplyFields reads that queue afterwards, when a reference can also find
 * what is described later in the file. Activate then gives the roots their described active flags.
 * Template instances recurse through the same Build with an id scope of their own. The queue
 * points into the JSON, which therefore has to stay in memory until ApplyFields is done.
 */
#include "engine/content/detail/HierarchyBuilder.h"

#include <algorithm>
#include <span>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentException.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/detail/ContentJson.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// An empty path stands for the root of the file and gets no dot: Join("", "name") is "name",
// Join("children[0]", "name") is "children[0].name".
std::string Join(const std::string& path, std::string_view key)
{
    if (path.empty()) return std::string(key);
    std::string joined;
    joined.reserve(path.size() + key.size() + 1);
    joined += path;
    joined += '.';
    joined += key;
    return joined;
}

// Indexed("children[0]", "components", 2) gives "children[0].components[2]".
std::string Indexed(const std::string& path, std::string_view key, std::size_t index)
{
    std::string joined = Join(path, key);
    joined += '[';
    joined += std::to_string(index);
    joined += ']';
    return joined;
}

using Keys = std::span<const std::string_view>;

bool IsOneOf(const std::string& key, Keys keys)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string AllowedList(Keys keys)
{
    std::string list;
    for (std::string_view key : keys) {
        if (!list.empty()) list += ", ";
        list += key;
    }
    return list;
}

// These tables decide which keys pass; the loops below decide what a key does. An object key added
// here without a branch of its own ends in ApplyObjectKey, which silently ignores keys it does not
// know.
constexpr std::string_view OBJECT_KEYS[] = {"id",   "name",      "tag",        "layer",   "active",
                                            "rect", "transform", "components", "children"};
// "rect", "components" and "children" are absent because the template decides them; an instance
// changes what is inside through "overrides".
constexpr std::string_view INSTANCE_KEYS[] = {"template", "id",     "name",      "tag",
                                              "layer",    "active", "transform", "overrides"};
constexpr std::string_view COMPONENT_KEYS[] = {"type", "id", "enabled", "fields"};
constexpr std::string_view OBJECT_OVERRIDE_KEYS[] = {"target", "name", "tag", "layer", "active", "transform"};
constexpr std::string_view COMPONENT_OVERRIDE_KEYS[] = {"target", "enabled", "fields"};

// One level deeper while it lives (also when the level fails).
class DepthScope
{
public:
    explicit DepthScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~DepthScope() { --m_depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int& m_depth;
};

} // namespace

// The file-local ids of one file (a scene, or one template instance) and the resolver of its references.
struct HierarchyBuilder::Scope final : IReferenceResolver
{
    HierarchyBuilder* builder = nullptr;
    std::string file;
    // Objects and components share one id space. The ids inside a template instance stay in the
    // instance's own scope, so two instances that both contain an id 3 do not clash.
    std::unordered_map<std::int64_t, Object*> ids;
    // From the id an instance has in this file to the scope of its inside. The scopes are owned by
    // m_scopes.
    std::unordered_map<std::int64_t, Scope*> instances;

    // Without an instance the id is looked up in this file; with one, in the inside of that
    // instance, one level down. Null when either id is unknown. An instance described without an
    // "id" has no entry, so nothing inside it can be reached this way.
    Object* FindLocal(std::int64_t id, const std::int64_t* instance) override
    {
        const Scope* scope = this;
        if (instance != nullptr) {
            auto found = instances.find(*instance);
            if (found == instances.end()) return nullptr;
            scope = found->second;
        }
        auto object = scope->ids.find(id);
        return object != scope->ids.end() ? object->second : nullptr;
    }

    Object* LoadAsset(const std::string& path) override { return builder->m_assets.Load(path); }
};

HierarchyBuilder::HierarchyBuilder(World& world, AssetDatabase& assets, const ProjectSettings* project,
                                   int sceneHandle)
    : m_world(world), m_assets(assets), m_project(project), m_sceneHandle(sceneHandle)
{
}

// Undoes a build that was not committed, such as one cut short by an exception. Roots go in
// reverse order of creation, and one that is already destroyed is skipped.
HierarchyBuilder::~HierarchyBuilder()
{
    if (m_committed) return;
    for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it)
        if (Object::IsValid(*it)) m_world.DestroyImmediate(*it);
}

// Throws in every case. Callers count on that and go on to use values that were checked just
// before, without a return of their own.
void HierarchyBuilder::Fail(const Scope& scope, const std::string& path, const std::string& problem)
{
    throw ContentException(scope.file, path, problem);
}

// Each scope is allocated separately, so the references and pointers to it kept in m_pending,
// m_fileScopes and instances stay good while m_scopes grows.
HierarchyBuilder::Scope& HierarchyBuilder::NewScope(const std::string& file)
{
    auto scope = std::make_unique<Scope>();
    scope->builder = this;
    scope->file = file;
    m_scopes.push_back(std::move(scope));
    return *m_scopes.back();
}

// Several AddObject calls for one file share a scope: their objects can refer to each other, and
// an id used by two of them is reported as a duplicate.
HierarchyBuilder::Scope& HierarchyBuilder::FileScope(const std::string& file)
{
    auto found = m_fileScopes.find(file);
    if (found != m_fileScopes.end()) return *found->second;
    Scope& scope = NewScope(file);
    m_fileScopes.emplace(file, &scope);
    return scope;
}

std::uint32_t HierarchyBuilder::AddPath(std::string path)
{
    m_paths.push_back(std::move(path));
    return static_cast<std::uint32_t>(m_paths.size() - 1);
}

// Puts the path together only when an error needs it; the queue itself carries just an index into
// m_paths and a place. With base "children[0]" and place 1 the result is
// "children[0].components[1].fields".
std::string HierarchyBuilder::PathOf(const PendingFields& pending) const
{
    const std::string& base = m_paths[pending.path];
    // Zero and up is an index in the "components" list; the Place values share the same integer
    // and must stay negative.
    if (pending.place >= 0)
        return Join(Indexed(base, "components", static_cast<std::size_t>(pending.place)), "fields");
    switch (static_cast<Place>(pending.place)) {
    case Place::Transform:
        return Join(base, "transform");
    case Place::Fields:
        return Join(base, "fields");
    case Place::AsIs:
        break;
    }
    return base;
}

GameObject* HierarchyBuilder::MakeObject(std::string name, bool rect, Transform* parent)
{
    GameObject* object = m_world.CreateGameObject(std::move(name), m_sceneHandle, rect);
    // Nothing of the build is active until Activate: no hook runs while it is incomplete.
    m_world.SetActive(*object, false);
    // Set by AddObject and AddTemplate and taken by the first object created after that, so each
    // of those calls records one root and the descendants are not listed. Recording it before
    // parenting lets the destructor find it if a later step throws.
    if (m_nextIsRoot) {
        m_roots.push_back(object);
        m_rootActive.push_back(true);
        m_nextIsRoot = false;
    }
    if (parent != nullptr) object->transform()->SetParent(parent, false);
    ++m_objectCount;
    return object;
}

// The path is that of the object or component which owns the id. Only GameObjects and Components
// may be registered: ApplyOverride casts whatever is not a GameObject to Component.
void HierarchyBuilder::Register(Scope& scope, const Json& id, Object* object, const std::string& path)
{
    if (!id.is_number_integer()) Fail(scope, Join(path, "id"), "an id is an integer");
    auto [it, added] = scope.ids.emplace(id.get<std::int64_t>(), object);
    if (!added) Fail(scope, Join(path, "id"), "the id " + id.dump() + " is used twice in this file");
}

// The description is not copied: queued fields point into it, so the caller keeps it alive and
// unchanged until ApplyFields has run. rootName is used when a plain object has no "name"; a
// template instance ignores it.
GameObject* HierarchyBuilder::AddObject(const std::string& file, const Json& description, std::string path,
                                        Transform* parent, const std::string& rootName)
{
    Scope& scope = FileScope(file);
    // The slot MakeObject is about to fill. It stores true there for the time being, and the
    // described flag replaces it once the whole description is read.
    std::size_t index = m_roots.size();
    m_nextIsRoot = true;
    bool active = true;
    GameObject* object = Build(scope, description, path, parent, rootName, active);
    m_rootActive[index] = active;
    return object;
}

// Builds a template directly, with no outer file: there is no instance id and there are no
// overrides, and its name, active flag and transform come from the template alone.
GameObject* HierarchyBuilder::AddTemplate(const Template& original, Transform* parent)
{
    std::size_t index = m_roots.size();
    m_nextIsRoot = true;
    bool active = true;
    Scope* inner = nullptr;
    GameObject* object = BuildTemplateRoot(original, nullptr, {}, parent, active, inner);
    m_rootActive[index] = active;
    return object;
}

GameObject* HierarchyBuilder::Build(Scope& scope, const Json& description, const std::string& path,
                                    Transform* parent, const std::string& defaultName, bool& active)
{
    if (!description.is_object()) Fail(scope, path, "expected an object description");
    if (description.contains("template")) return BuildInstance(scope, description, path, parent, active);
    return BuildObject(scope, description, path, parent, defaultName, active);
}

// Handles the keys that objects, instances and overrides have in common. "active" is only handed
// back through the parameter, because the object has to stay inactive during the build; the caller
// decides when to apply it.
void HierarchyBuilder::ApplyObjectKey(const Scope& scope, GameObject& object, const std::string& key,
                                      const Json& value, const std::string& path, bool& active)
{
    if (key == "name") {
        if (!value.is_string()) Fail(scope, Join(path, key), "expected a string");
        object.SetName(value.get<std::string>());
    } else if (key == "active") {
        if (!value.is_boolean()) Fail(scope, Join(path, key), "expected true or false");
        active = value.get<bool>();
    } else if (key == "tag") {
        if (!value.is_string()) Fail(scope, Join(path, key), "expected a string");
        const std::string& tag = value.get_ref<const std::string&>();
        // Without project settings a tag is taken unchecked, whereas a layer name below cannot be
        // resolved and fails; layer numbers work either way.
        if (m_project != nullptr && !m_project->HasTag(tag))
            Fail(scope, Join(path, key), "unknown tag '" + tag + "' (not among the tags of project.json)");
        object.SetTag(tag);
    } else if (key == "layer") {
        int layer = -1;
        if (value.is_number_integer()) {
            // Compared as written: a narrowing read would take 4294967296 for layer 0.
            const bool inRange = value.is_number_unsigned()
                                     ? value.get<std::uint64_t>() < ProjectSettings::LAYER_COUNT
                                     : value.get<std::int64_t>() >= 0 &&
                                           value.get<std::int64_t>() < ProjectSettings::LAYER_COUNT;
            if (!inRange) Fail(scope, Join(path, key), "a layer is from 0 to 31, not " + value.dump());
            layer = value.get<int>();
        } else if (value.is_string()) {
            const std::string& name = value.get_ref<const std::string&>();
            layer = m_project != nullptr ? m_project->NameToLayer(name) : -1;
            if (layer < 0)
                Fail(scope, Join(path, key),
                     "unknown layer '" + name + "' (not among the layers of project.json)");
        } else {
            Fail(scope, Join(path, key), "expected a layer number or name");
        }
        object.SetLayer(layer);
    }
}

GameObject* HierarchyBuilder::BuildObject(Scope& scope, const Json& description, const std::string& path,
                                          Transform* parent, const std::string& defaultName, bool& active)
{
    // The count runs on through template instances, since their roots are built here too. An
    // instance adds no level of its own, only the object it creates. Exactly MAX_DEPTH levels are
    // accepted.
    if (m_depth >= MAX_DEPTH)
        Fail(scope, path, "objects nested more than " + std::to_string(MAX_DEPTH) + " deep");
    DepthScope depth(m_depth);
    std::string name = defaultName;
    bool rect = false;
    // First pass: the name and the kind of transform are needed to create the object, wherever
    // these keys stand. Unknown keys are also refused here, before anything is created.
    for (const auto& [key, value] : description.items()) {
        if (!IsOneOf(key, OBJECT_KEYS))
            Fail(scope, Join(path, key), "unknown key (an object has " + AllowedList(OBJECT_KEYS) + ")");
        if (key == "name") {
            if (!value.is_string()) Fail(scope, Join(path, key), "expected a string");
            name = value.get<std::string>();
        } else if (key == "rect") {
            if (!value.is_boolean()) Fail(scope, Join(path, key), "expected true or false");
            rect = value.get<bool>();
        }
    }
    GameObject* object = MakeObject(std::move(name), rect, parent);
    std::uint32_t pathIndex = AddPath(path);

    // Remembered and handled after the loop, so that components are added before children are
    // built, whatever the order of the keys.
    const Json* components = nullptr;
    const Json* children = nullptr;
    for (const auto& [key, value] : description.items()) {
        if (key == "id") {
            Register(scope, value, object, path);
        } else if (key == "transform") {
            if (!value.is_object())
                Fail(scope, Join(path, key), "expected the transform's fields (an object)");
            m_pending.push_back(PendingFields{object->transform(), &value, &scope, pathIndex,
                                              static_cast<std::int32_t>(Place::Transform)});
        } else if (key == "components") {
            components = &value;
        } else if (key == "children") {
            children = &value;
        } else if (key != "name" && key != "rect") {
            ApplyObjectKey(scope, *object, key, value, path, active);
        }
    }
    if (components != nullptr) AddComponents(scope, *object, *components, path, pathIndex);
    if (children != nullptr) {
        if (!children->is_array()) Fail(scope, Join(path, "children"), "expected an array of objects");
        for (std::size_t i = 0; i < children->size(); ++i) {
            // An object without "active" is active. Build may change this through the description,
            // or through the template and its overrides.
            bool childActive = true;
            GameObject* child = Build(scope, (*children)[i], Indexed(path, "children", i),
                                      object->transform(), "GameObject", childActive);
            // The parent is inactive until the build is activated: this only sets the child's own flag.
            m_world.SetActive(*child, childActive);
        }
    }
    return object;
}

void HierarchyBuilder::AddComponents(Scope& scope, GameObject& object, const Json& list,
                                     const std::string& path, std::uint32_t pathIndex)
{
    if (!list.is_array()) Fail(scope, Join(path, "components"), "expected an array of components");
    const TypeRegistry& registry = TypeRegistry::Global();
    // Components already matched to an entry of this list, so that two entries of one type do not
    // both configure the same component.
    std::vector<Component*> claimed;
    claimed.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        std::string at = Indexed(path, "components", i);
        if (!entry.is_object()) Fail(scope, at, "expected a component {\"type\": ..., \"fields\": {...}}");
        auto typeName = entry.find("type");
        if (typeName == entry.end() || !typeName->is_string())
            Fail(scope, Join(at, "type"), "a component names its type");
        const std::string& name = typeName->get_ref<const std::string&>();
        const ComponentType* type = registry.FindComponent(name);
        // Tested before the unknown-type check, so these two names get the helpful message even
        // when the registry does not have them.
        if (name == "Transform" || name == "RectTransform" ||
            (type != nullptr && (*type->type == typeid(Transform) || *type->type == typeid(RectTransform))))
            Fail(scope, Join(at, "type"), "the transform is described by the object's \"transform\" key");
        if (type == nullptr) Fail(scope, Join(at, "type"), "unknown component type '" + name + "'");
        for (const auto& [key, value] : entry.items())
            if (!IsOneOf(key, COMPONENT_KEYS))
                Fail(scope, Join(at, key),
                     "unknown key (a component has " + AllowedList(COMPONENT_KEYS) + ")");

        // A component listed after one that requires it was already added with that one: take it.
        Component* component = nullptr;
        // Say entry 0 is a type that requires B, and entry 1 is B. Adding entry 0 brought a B
        // along; entry 1 finds it unclaimed and configures it instead of adding a second. A third
        // entry B finds it claimed: it fails if B allows one per object, otherwise another B is
        // added.
        for (const std::unique_ptr<Component>& existing : object.components()) {
            // The exact type has to match; a component of a derived class does not count as the
            // listed one.
            if (existing.get() == object.transform() || typeid(*existing) != *type->type) continue;
            if (std::find(claimed.begin(), claimed.end(), existing.get()) != claimed.end()) {
                if (type->disallowMultiple)
                    Fail(scope, Join(at, "type"), "'" + name + "' allows only one per object");
                continue;
            }
            component = existing.get();
            break;
        }
        if (component == nullptr) component = m_world.AddComponent(object, *type);
        if (component == nullptr)
            Fail(scope, Join(at, "type"), "'" + name + "' cannot be added to this object");
        claimed.push_back(component);

        for (const auto& [key, value] : entry.items()) {
            if (key == "id") {
                Register(scope, value, component, at);
            } else if (key == "enabled") {
                if (!value.is_boolean()) Fail(scope, Join(at, key), "expected true or false");
                component->SetEnabled(value.get<bool>());
            } else if (key == "fields") {
                // The place is the index in the file's list, not the position among the object's
                // components, which can differ when required components were added.
                m_pending.push_back(
                    PendingFields{component, &value, &scope, pathIndex, static_cast<std::int32_t>(i)});
            }
        }
    }
}

// Builds the template's root in a fresh scope and hands that scope back through inner for ids and
// overrides. The outer scope and path serve only to report a cycle at the instance that closes it.
GameObject* HierarchyBuilder::BuildTemplateRoot(const Template& original, Scope* outer,
                                                const std::string& path, Transform* parent, bool& active,
                                                Scope*& inner)
{
    // m_chain holds the templates being built right now, outermost first. When A contains B and B
    // contains A, the chain is A, B as A comes up again, and the message reads "A -> B -> A".
    // Using a template twice side by side is no cycle, because it is popped after each build.
    if (std::find(m_chain.begin(), m_chain.end(), &original) != m_chain.end()) {
        std::string cycle;
        for (const Template* link : m_chain)
            cycle += link->assetPath() + " -> ";
        cycle += original.assetPath();
        std::string file = outer != nullptr ? outer->file : original.assetPath();
        throw ContentException(file, Join(path, "template"), "template cycle: " + cycle);
    }
    m_chain.push_back(&original);
    // Keeps the description alive for the queued fields that point into it. Nested templates may
    // push more entries during the Build below; the reference passed there is to the description
    // itself, not to the entry.
    m_descriptions.push_back(original.sharedDescription());
    inner = &NewScope(original.assetPath().empty() ? original.name() : original.assetPath());
    // The empty path makes error paths start at the template's own root, matching the file named
    // by the inner scope.
    GameObject* root = Build(*inner, m_descriptions.back()->value, {}, parent, original.name(), active);
    m_chain.pop_back();
    return root;
}

// Builds the template first and lays the instance's own keys over it. Fields queued here come
// after those of the template in m_pending, so ApplyFields reads them later and the instance's
// values win.
GameObject* HierarchyBuilder::BuildInstance(Scope& scope, const Json& description, const std::string& path,
                                            Transform* parent, bool& active)
{
    for (const auto& [key, value] : description.items())
        if (!IsOneOf(key, INSTANCE_KEYS))
            Fail(scope, Join(path, key),
                 "unknown key (a template instance has " + AllowedList(INSTANCE_KEYS) + ")");
    // Relies on Build having seen the key: operator[] on a const JSON object must not be given a
    // missing one.
    const Json& source = description["template"];
    if (!source.is_string()) Fail(scope, Join(path, "template"), "expected the content path of a template");
    const Template* original = nullptr;
    try {
        original = m_assets.Load<Template>(source.get_ref<const std::string&>());
    } catch (const ContentException& error) {
        Fail(scope, Join(path, "template"), std::string("cannot load the template: ") + error.what());
    }

    Scope* inner = nullptr;
    // active now holds the template's own flag. An instance without "active" keeps it: a template
    // root with "active": false stays inactive unless the instance or an override says true.
    GameObject* root = BuildTemplateRoot(*original, &scope, path, parent, active, inner);
    std::uint32_t pathIndex = AddPath(path);
    for (const auto& [key, value] : description.items()) {
        if (key == "id") {
            Register(scope, value, root, path);
            // Register has already refused a non-integer or repeated id, so this read is valid and
            // replaces no other instance.
            scope.instances[value.get<std::int64_t>()] = inner;
        } else if (key == "transform") {
            if (!value.is_object())
                Fail(scope, Join(path, key), "expected the transform's fields (an object)");
            m_pending.push_back(PendingFields{root->transform(), &value, &scope, pathIndex,
                                              static_cast<std::int32_t>(Place::Transform)});
        } else if (key == "overrides") {
            if (!value.is_array()) Fail(scope, Join(path, key), "expected an array of overrides");
            for (std::size_t i = 0; i < value.size(); ++i)
                ApplyOverride(scope, *inner, *root, value[i], Indexed(path, "overrides", i), active);
        } else if (key != "template") {
            ApplyObjectKey(scope, *root, key, value, path, active);
        }
    }
    return root;
}

// Ids are looked up in the template (inner), while errors and references belong to the file that
// wrote the override (outer).
void HierarchyBuilder::ApplyOverride(Scope& outer, Scope& inner, GameObject& instanceRoot, const Json& entry,
                                     const std::string& path, bool& rootActive)
{
    if (!entry.is_object()) Fail(outer, path, "expected an override {\"target\": id, ...}");
    auto targetId = entry.find("target");
    if (targetId == entry.end() || !targetId->is_number_integer())
        Fail(outer, Join(path, "target"), "an override names its target by its id in the template");
    // Sees the ids written in this template's own file. Of a template nested in it, the root can
    // be a target if that instance has an id there, but the objects further inside cannot.
    Object* target = inner.FindLocal(targetId->get<std::int64_t>(), nullptr);
    if (target == nullptr)
        Fail(outer, Join(path, "target"),
             "no object with id " + targetId->dump() + " in the template '" + inner.file + "'");

    if (auto* object = dynamic_cast<GameObject*>(target)) {
        for (const auto& [key, value] : entry.items()) {
            if (!IsOneOf(key, OBJECT_OVERRIDE_KEYS))
                Fail(outer, Join(path, key),
                     "unknown key (an override of an object has " + AllowedList(OBJECT_OVERRIDE_KEYS) + ")");
            if (key == "target") continue;
            if (key == "transform") {
                if (!value.is_object())
                    Fail(outer, Join(path, key), "expected the transform's fields (an object)");
                // Queued with the outer scope: a reference written in an override means an id of
                // the outer file, even though the target lives in the template. The path already
                // ends in "transform", hence AsIs.
                m_pending.push_back(PendingFields{object->transform(), &value, &outer,
                                                  AddPath(Join(path, key)),
                                                  static_cast<std::int32_t>(Place::AsIs)});
            } else if (object == &instanceRoot) {
                // The root is still held inactive whatever its description says, so its flag
                // travels in rootActive and not through activeSelf.
                ApplyObjectKey(outer, *object, key, value, path, rootActive);
            } else {
                // Starts from the flag the object has, so an override of the name, for instance,
                // leaves it unchanged. The root above is inactive, so setting it activates nothing
                // yet.
                bool active = object->activeSelf();
                ApplyObjectKey(outer, *object, key, value, path, active);
                m_world.SetActive(*object, active);
            }
        }
        return;
    }
    auto* component = static_cast<Component*>(target);
    for (const auto& [key, value] : entry.items()) {
        if (!IsOneOf(key, COMPONENT_OVERRIDE_KEYS))
            Fail(outer, Join(path, key),
                 "unknown key (an override of a component has " + AllowedList(COMPONENT_OVERRIDE_KEYS) + ")");
        if (key == "enabled") {
            if (!value.is_boolean()) Fail(outer, Join(path, key), "expected true or false");
            component->SetEnabled(value.get<bool>());
        } else if (key == "fields") {
            m_pending.push_back(PendingFields{component, &value, &outer, AddPath(path),
                                              static_cast<std::int32_t>(Place::Fields)});
        }
    }
}

// Call after the last Add and before Activate, so that references find their targets and hooks see
// complete fields. Blocks are read in the order they were queued.
void HierarchyBuilder::ApplyFields()
{
    if (m_pending.empty()) return;
    static const Json s_empty = Json::object();
    // The empty object is just a starting value; Reset points the reader at each block in turn.
    JsonReader reader(m_pending.front().scope->file, s_empty, nullptr);
    for (const PendingFields& pending : m_pending) {
        const std::string& file = pending.scope->file;
        try {
            reader.Reset(file, *pending.fields, pending.scope);
            pending.component->VisitFields(reader);
            reader.Finish();
        } catch (const ContentException& error) {
            // An error that names another file, such as an asset loaded for a reference, already
            // tells the right place and passes unchanged. Others know only the field inside the
            // block, so the block's path is put in front: "speed" becomes
            // "components[1].fields.speed".
            if (!error.file().empty() && error.file() != file) throw;
            std::string path = PathOf(pending);
            if (!error.field().empty()) path = Join(path, error.field());
            throw ContentException(file, path, error.problem());
        } catch (const std::exception& error) {
            throw ContentException(file, PathOf(pending), error.what());
        }
    }
    m_pending.clear();
}

// Sets the flags held back during the build, root by root in the order added. Descendants already
// carry their own flags. Validity is checked each time because a hook run for one root may destroy
// a later one.
void HierarchyBuilder::Activate()
{
    for (std::size_t i = 0; i < m_roots.size(); ++i)
        if (Object::IsValid(m_roots[i])) m_world.SetActive(*m_roots[i], m_rootActive[i]);
}

} // namespace engine
