#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "game/core/Utility.h"
#include "game/weapons/WeaponType.h"

namespace Vexmoor {
class CameraController;
}

namespace Vexmoor::Weapons {

// The class tables and the model set-up steps that the weapon definition's factory
// (WeaponSettings::CreateWeapon) builds weapons with. All name tests are case-insensitive "contains"
// tests. The tables hold the weapon kinds built so far; a type without an entry cannot be built.
class WeaponFactory
{
public:
    WeaponFactory() = delete;

    using ClassTable = std::unordered_map<WeaponType, const engine::ComponentType*>;

    // The weapon class and the animation driver of each type, and the dual-wield types with the
    // driver of their double form. Built once, at first use.
    static const ClassTable& WEAPON_TYPES();
    static const ClassTable& WEAPON_ANIMATORS();
    static const std::vector<WeaponType>& DOUBLE_WEAPON_TYPES();
    static const ClassTable& DOUBLE_WEAPON_ANIMATORS();
    static bool IsDoubleWeaponType(WeaponType type);
    // The table's entry, or null.
    static const engine::ComponentType* Find(const ClassTable& table, WeaponType type);

    // Adds a CameraController to the model and fills it from the model's cameras (inactive ones too):
    // a name containing "scene" gives the scene camera, one containing "weapon" the weapon camera; both
    // tests are made for each camera and the last match wins.
    static CameraController* AddCameracontroller(engine::GameObject& model);
    // Every renderer of the model (inactive ones too) goes to the WEAPON layer; a name containing
    // "arms" gets the hand material, one containing "weapon" the gun material.
    static void SetMainMaterials(engine::GameObject& model, engine::Material* handMaterial,
                                 engine::Material* gunMaterial);
    // Every renderer below the object (inactive ones too) neither receives nor casts shadows.
    static void SetDisableShadow(engine::GameObject& weapon);
    // The components of type T below the root (active objects only) whose object name contains `name`.
    template <class T>
    static std::vector<T*> GetComponentsByName(const engine::GameObject& root, std::string_view name)
    {
        std::vector<T*> found = root.GetComponentsInChildren<T>(false);
        std::erase_if(found, [name](T* component) {
            return !Utility::StringContain(component->gameObject()->name(), name);
        });
        return found;
    }
};

} // namespace Vexmoor::Weapons
