#pragma once

#include <memory>
#include <type_traits>

#include "engine/content/JsonArchive.h"
#include "engine/content/ScriptableAsset.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"

namespace engine {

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
    Template() = default;
    explicit Template(Json description) { SetDescription(std::move(description)); }

    const Json& description() const { return *m_description; }
    // Shared with the builds that read it, so that a build outlives a replaced or unloaded template.
    const std::shared_ptr<const Json>& sharedDescription() const { return m_description; }
    void SetDescription(Json description)
    {
        m_description = std::make_shared<const Json>(std::move(description));
    }

private:
    std::shared_ptr<const Json> m_description = std::make_shared<const Json>(Json::object());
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

// The template description of a live hierarchy: every object and component gets a file-local id
// and references inside the hierarchy are written with them. Throws ContentException for a field
// that refers outside the hierarchy (other than to an asset).
Json WriteTemplate(const GameObject& root);

} // namespace engine
