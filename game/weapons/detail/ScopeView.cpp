/*
 * Switches a camera pair and the player's scope mask between scoped and normal view. Nothing is
 * remembered here: the normal scene field of view comes from the player, while the caller must
 * keep the weapon camera's value, which WeaponFieldOfView can read before SetFieldsOfView changes
 * it.
 */
#include "game/weapons/detail/ScopeView.h"

#include "engine/render/Camera.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerHandler.h"
#include "game/weapons/AttachmentSettings.h"

namespace Vexmoor::Weapons::detail {

namespace {

void SetFieldOfView(engine::Camera* camera, float fieldOfView)
{
    if (camera != nullptr) camera->SetFieldOfView(fieldOfView);
}

} // namespace

void SetFieldsOfView(const CameraController* cameras, float sceneFieldOfView, float weaponFieldOfView)
{
    if (cameras == nullptr) return;
    SetFieldOfView(cameras->SceneCamera(), sceneFieldOfView);
    SetFieldOfView(cameras->WeaponCamera(), weaponFieldOfView);
}

void ShowScopeMask(const SightSettings& sight)
{
    if (Player::PlayerHandler* player = Player::PlayerHandler::Instance())
        player->EnableScopeMask(sight.scopeImage.get(), sight.scopeBackground.get(), sight.scopeHudRadius);
}

void RestoreFieldsOfView(const CameraController* cameras, float weaponFieldOfView)
{
    if (cameras == nullptr) return;
    // The player is asked at the moment of restoring, so a field of view changed while scoped
    // takes effect here.
    if (const Player::PlayerHandler* player = Player::PlayerHandler::Instance())
        SetFieldOfView(cameras->SceneCamera(), player->CameraFieldOfView());
    SetFieldOfView(cameras->WeaponCamera(), weaponFieldOfView);
}

void LeaveScopeView(const CameraController* cameras, float weaponFieldOfView)
{
    // The mask is hidden before the cameras are tested, so it goes away even when there is no
    // camera pair.
    if (Player::PlayerHandler* player = Player::PlayerHandler::Instance()) player->DisableScopeMask();
    RestoreFieldsOfView(cameras, weaponFieldOfView);
}

float WeaponFieldOfView(const CameraController* cameras)
{
    const engine::Camera* camera = cameras != nullptr ? cameras->WeaponCamera() : nullptr;
    // 0 means that no camera was found, so it should not be passed back as a field of view to
    // restore.
    return camera != nullptr ? camera->fieldOfView() : 0.0f;
}

} // namespace Vexmoor::Weapons::detail
