/*
 * Finds what a launch needs: a scene, an aiming camera with its direction, and a named point on
 * the weapon's model. The camera and direction lookups fall back step by step, while a missing
 * model point is a content error that is thrown. Errors carry the asset path and field, so the
 * faulty definition can be found.
 */
#include "game/weapons/detail/Launching.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/core/ObjectExtensions.h"
#include "game/level/SceneSettings.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerHandler.h"
#include "game/weapons/Weapon.h"

namespace Vexmoor::Weapons::detail {

engine::Scene SceneOf(const SceneSettings* scene)
{
    return scene != nullptr ? scene->Instance() : engine::Scene();
}

engine::Camera* ViewCamera(const Weapon& weapon)
{
    // A player without a main camera falls through to the weapon's own camera controller, just as
    // a missing player does.
    if (const Player::PlayerHandler* player = Player::PlayerHandler::Instance())
        if (engine::Camera* view = player->MainCamera()) return view;
    const Vexmoor::CameraController* cameras = weapon.CameraController();
    return cameras != nullptr ? cameras->SceneCamera() : nullptr;
}

engine::Vector3 ViewForward(const Weapon& weapon)
{
    const engine::Camera* camera = ViewCamera(weapon);
    return camera != nullptr ? camera->transform()->forward() : weapon.transform()->forward();
}

engine::Transform& RequireModelPoint(const Weapon& weapon, std::string_view fragment)
{
    engine::Transform* point =
        TransformExtension::FindContains(*weapon.transform(), fragment, StringComparison::OrdinalIgnoreCase);
    if (point != nullptr) return *point;
    // A weapon without settings has no asset path to report, so its object name stands in.
    const std::string file = weapon.weaponSettings ? weapon.weaponSettings->assetPath() : weapon.name();
    throw engine::ContentException(
        file, "fields.model", "the model has no part whose name contains \"" + std::string(fragment) + "\"");
}

// Only builds the exception; the caller throws it. Index 2 gives the field
// "fields.bullets[2].bulletPrefab", counted from zero.
engine::ContentException BulletPrefabError(const WeaponSettings& settings, std::size_t index,
                                           std::string_view what)
{
    return engine::ContentException(settings.assetPath(),
                                    "fields.bullets[" + std::to_string(index) + "].bulletPrefab",
                                    std::string(what));
}

} // namespace Vexmoor::Weapons::detail
