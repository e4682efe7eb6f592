#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/ContentException.h"
#include "engine/core/Exceptions.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Scene.h"
#include "game/weapons/WeaponSettings.h"
#include "game/world/TemplatePool.h"

namespace engine {
class Camera;
class Transform;
} // namespace engine

namespace Vexmoor {
class SceneSettings;
}

namespace Vexmoor::Weapons {

class Weapon;

namespace detail {

// The steps the launching weapons (rocket launchers, the plasma gun, the bow, the turret kit) share.

// The loaded scene of the settings, or no scene (the active scene) without one.
engine::Scene SceneOf(const SceneSettings* scene);

// The camera a launch aims with: the player's view camera (the held weapon's scene camera), else the
// weapon's own scene camera; null without either.
engine::Camera* ViewCamera(const Weapon& weapon);
// Its forward axis; the weapon's own forward axis without a camera.
engine::Vector3 ViewForward(const Weapon& weapon);

// The first descendant of the weapon whose name contains `fragment` (ordinal, case ignored). Throws
// engine::ContentException naming the definition and its "fields.model" when the model has none.
engine::Transform& RequireModelPoint(const Weapon& weapon, std::string_view fragment);

// The error of a bullet entry's projectile template: names the definition and the entry's bulletPrefab.
engine::ContentException BulletPrefabError(const WeaponSettings& settings, std::size_t index,
                                           std::string_view what);

// A pool of `size` copies of the bullet entry's bulletPrefab in the scene. Throws
// engine::ContentException naming the definition and the entry's bulletPrefab for a missing template or
// one whose root has no T (`kind` names T in the message); nothing is left behind then.
template <class T>
std::unique_ptr<TemplatePool<T>> MakeBulletPool(const WeaponSettings& settings, std::size_t index,
                                                engine::Scene scene, int size, std::string_view kind)
{
    const engine::Template* prefab = settings.bullets[index].bulletPrefab.get();
    if (prefab == nullptr) throw BulletPrefabError(settings, index, "no projectile template is given");
    try {
        return std::make_unique<TemplatePool<T>>(*prefab, size, scene, kind);
    } catch (const engine::InvalidOperationException& error) {
        throw BulletPrefabError(settings, index, error.what());
    }
}

} // namespace detail
} // namespace Vexmoor::Weapons
