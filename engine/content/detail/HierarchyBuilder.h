#pragma once

// Engine-internal: the builder behind scene loads and template instantiation (ContentSystem,
// Instantiate). Only the engine's .cpp files and tests include it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/detail/JsonArchive.h"

namespace engine {

struct JsonDocument;

class AssetDatabase;
class Component;
class GameObject;
class Template;
class Transform;
class World;
struct ProjectSettings;

// Builds game objects from content descriptions (scene files and templates), in three passes:
// AddObject creates the objects and components (inactive, no hooks), ApplyFields reads their
// fields (every object of the build exists by then, so references may point anywhere in it), and
// Activate sets the roots' own active flags (the creation and activation hooks run, depth-first in
// file order). A builder that is not committed destroys what it built, so a failed load leaves
// nothing behind.
//
// Object description keys: "id", "name", "tag", "layer" (number or name), "active", "rect",
// "transform" (its fields), "components" ([{"type", "id", "enabled", "fields"}]), "children".
// A template instance instead: {"template": path, "id", "name", "active", "tag", "layer",
// "transform", "overrides": [{"target": id in the template, "fields"/"enabled" (components) or
// "name"/"active"/"tag"/"layer"/"transform" (objects)}]}.
//
// A build nests at most MAX_DEPTH objects deep, counting the objects of template instances (a
// template's root is one level with the instance it is built for); a deeper description is a
// ContentException naming the file and the object's path.
class HierarchyBuilder
{
public:
    // The deepest object hierarchy one build makes. Authored hierarchies (skeletons, UI) stay well
    // below it; the limit keeps a broken or hostile file from exhausting the stack of the builder and
    // of the hierarchy walks after it.
    static constexpr int MAX_DEPTH = 128;

    // Objects go to the scene of `sceneHandle`; the project (may be null) checks tags and names layers.
    HierarchyBuilder(World& world, AssetDatabase& assets, const ProjectSettings* project, int sceneHandle);
    ~HierarchyBuilder();
    HierarchyBuilder(const HierarchyBuilder&) = delete;
    HierarchyBuilder& operator=(const HierarchyBuilder&) = delete;

    // Pass 1 for one description of `file` found at `path` in it (for messages). With a parent the
    // object becomes its child, else a root of the build. `rootName` names a root that has no
    // "name" (templates use their asset name).
    GameObject* AddObject(const std::string& file, const Json& description, std::string path,
                          Transform* parent, const std::string& rootName = "GameObject");
    // Pass 1 for a template: its root, built from its description.
    GameObject* AddTemplate(const Template& original, Transform* parent);
    // Pass 2.
    void ApplyFields();
    // Pass 3: sets each root's authored active flag.
    void Activate();
    // Keeps the objects (the destructor no longer removes them).
    void Commit() { m_committed = true; }

    const std::vector<GameObject*>& roots() const { return m_roots; }
    std::size_t objectCount() const { return m_objectCount; }

private:
    struct Scope;
    // Where pending fields sit in their file: m_paths[path] followed by the suffix of `place`.
    enum class Place : std::int32_t
    {
        Transform = -1, // ".transform"
        Fields = -2,    // ".fields"
        AsIs = -3,      // nothing
    };
    struct PendingFields
    {
        Component* component;
        const Json* fields;
        Scope* scope; // resolves the references of the fields
        std::uint32_t path;
        std::int32_t place; // >= 0: ".components[place].fields", else a Place
    };

    GameObject* Build(Scope& scope, const Json& description, const std::string& path, Transform* parent,
                      const std::string& defaultName, bool& active);
    GameObject* BuildObject(Scope& scope, const Json& description, const std::string& path, Transform* parent,
                            const std::string& defaultName, bool& active);
    GameObject* BuildInstance(Scope& scope, const Json& description, const std::string& path,
                              Transform* parent, bool& active);
    GameObject* BuildTemplateRoot(const Template& original, Scope* outer, const std::string& path,
                                  Transform* parent, bool& active, Scope*& inner);
    void ApplyOverride(Scope& outer, Scope& inner, GameObject& instanceRoot, const Json& entry,
                       const std::string& path, bool& rootActive);
    // "tag", "layer", "active" and "name" of an object description or override.
    void ApplyObjectKey(const Scope& scope, GameObject& object, const std::string& key, const Json& value,
                        const std::string& path, bool& active);
    void AddComponents(Scope& scope, GameObject& object, const Json& list, const std::string& path,
                       std::uint32_t pathIndex);
    void Register(Scope& scope, const Json& id, Object* object, const std::string& path);
    GameObject* MakeObject(std::string name, bool rect, Transform* parent);
    std::uint32_t AddPath(std::string path);
    std::string PathOf(const PendingFields& pending) const;
    Scope& NewScope(const std::string& file);
    Scope& FileScope(const std::string& file);
    [[noreturn]] static void Fail(const Scope& scope, const std::string& path, const std::string& problem);

    World& m_world;
    AssetDatabase& m_assets;
    const ProjectSettings* m_project;
    int m_sceneHandle;
    std::vector<std::unique_ptr<Scope>> m_scopes;
    std::unordered_map<std::string, Scope*> m_fileScopes;
    std::vector<PendingFields> m_pending;
    std::vector<std::string> m_paths;
    std::vector<GameObject*> m_roots;
    std::vector<bool> m_rootActive;
    std::vector<const Template*> m_chain; // templates being built, outermost first (cycle check)
    std::vector<std::shared_ptr<const JsonDocument>>
        m_descriptions; // template descriptions pending fields read
    std::size_t m_objectCount = 0;
    int m_depth = 0;           // objects being built, outermost to innermost
    bool m_nextIsRoot = false; // the next object made is a root of the build
    bool m_committed = false;
};

} // namespace engine
