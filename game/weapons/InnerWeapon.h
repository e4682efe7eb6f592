#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/player/CameraController.h"
#include "game/weapons/IRaycaster.h"

namespace Vexmoor::Weapons {

namespace Animations {
class WeaponAnimation;
}

// One model variant of a weapon (the single-hand one, or the dual-wield one), built by the weapon
// definition's factory: the model with its cameras, its animation driver, its shot resolver (set by
// the weapon kinds that shoot rays) and the parts that wear the skin.
class InnerWeapon
{
public:
    engine::Ref<CameraController> cameraController;
    engine::Ref<engine::GameObject> model;
    engine::Ref<Animations::WeaponAnimation> animation;
    std::shared_ptr<IRaycaster> raycaster;
    // The model's child whose name contains "camera_weapon_offset".
    engine::Ref<engine::Transform> weaponCameraOffset;
    // The model's renderers whose object name contains "weapon".
    std::vector<engine::Ref<engine::Renderer>> gunRenderers;

    // Shows or hides, in this order, the camera controller's object, the model and the animation's
    // object (missing ones are skipped).
    void SetActive(bool active);
};

} // namespace Vexmoor::Weapons
