#pragma once

#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/content/ScriptableAsset.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"

namespace engine {

struct JsonDocument;

// An object template (`*.template.json`): the description of a hierarchy that copies are built
// from. The file is the description of its root object:
//   {
//     "name": "Zombie", "tag": "Zombie", "layer": "ENEMY", "active": true,
//     "transform": {"localPosition": [0, 0, 0], "localRotation": {"euler": [0, 90, 0]}},
//     "components": [{"type": "ZombieBrain", "id": 2, "enabled": true, "fields": {"head": {"ref": 3}}}],
//     "children": [{"id": 3, "name": "Head", "components": []}]
//   }
// or an instance of another template with overrides (see the scene files). References inside it
// use the file-local ids of its objects and components (an object's id also stands for its
// transform and components, the first one of the referencing field's type).
// Templates are assets: AssetDatabase::Load<Template>("templates/zombie.template.json").
class Template final : public ScriptableAsset
{
public:
    // An empty description: a root object with nothing on it.
    Template();
    explicit Template(std::shared_ptr<const JsonDocument> description);
    ~Template() override;

    // A description from the JSON text of a template file (for templates built in code, such as
    // tests'); `file` names it in errors. Throws ContentException for text that is not JSON.
    static std::shared_ptr<const JsonDocument> ParseDescription(std::string_view text, std::string_view file);

    // The description (opaque here; the engine reads it through engine/content/detail/ContentJson.h),
    // shared with the builds that read it, so that a build outlives a replaced or unloaded template.
    const std::shared_ptr<const JsonDocument>& sharedDescription() const { return m_description; }
    void SetDescription(std::shared_ptr<const JsonDocument> description);

private:
    std::shared_ptr<const JsonDocument> m_description;
};

// Builds a copy of a template in the active scene (or under the parent, in its scene); the copy's
// root is named "<name>(Clone)", references inside it point into the copy, and its creation and
// activation hooks run inside the call, after the whole copy is built. Throws ContentException for a
// broken template; nothing of the copy stays then.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// The copy's root component of type T (null when the root has none).
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const Template& original, Transform* parent = nullptr,
                                                        bool worldPositionStays = false)
{
    return Instantiate(original, parent, worldPositionStays)->template GetComponent<T>();
}
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const Template& original, const Vector3& position,
                                                        const Quaternion& rotation,
                                                        Transform* parent = nullptr)
{
    return Instantiate(original, position, rotation, parent)->template GetComponent<T>();
}

} // namespace engine
