#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "game/core/Script.h"

namespace Vexmoor {

// The pair of cameras a weapon model carries: the scene camera renders the world (it is the player's
// view while its weapon is held), the weapon camera the arms and the weapon. The weapon definition's
// factory adds one to every model and fills it from the model's cameras.
class CameraController : public Script
{
public:
    engine::Camera* SceneCamera() const { return m_sceneCamera.get(); }
    void SetSceneCamera(engine::Camera* camera) { m_sceneCamera = camera; }
    engine::Camera* WeaponCamera() const { return m_weaponCamera.get(); }
    void SetWeaponCamera(engine::Camera* camera) { m_weaponCamera = camera; }

private:
    engine::Ref<engine::Camera> m_sceneCamera;
    engine::Ref<engine::Camera> m_weaponCamera;
};

} // namespace Vexmoor
