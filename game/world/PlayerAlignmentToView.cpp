/*
 * Turns an object about the vertical axis to face a camera that it looks up once and then keeps by
 * reference.
 */
#include "game/world/PlayerAlignmentToView.h"

#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "game/player/PlayerHandler.h"

namespace Vexmoor {

namespace {
// Horizontal directions shorter than this give no facing.
constexpr float MIN_FACING_SQR_LENGTH = 1e-10f;
} // namespace

void PlayerAlignmentToView::OnFrame()
{
    const engine::Transform* camera = m_camera.get();
    if (camera == nullptr) {
        if (const Player::PlayerHandler* player = Player::PlayerHandler::Instance())
            if (engine::Camera* view = player->MainCamera()) m_camera = view->transform();
        // The frame that finds the camera just stores it; turning starts with the next one.
        return;
    }
    // Normalised before y is dropped, so the length left depends on the camera's steepness and not
    // on its distance.
    engine::Vector3 facing = (camera->position() - transform()->position()).normalized();
    facing.y = 0.0f;
    if (facing.sqrMagnitude() < MIN_FACING_SQR_LENGTH) return;
    transform()->SetRotation(engine::Quaternion::LookRotation(facing, engine::Vector3::up()));
}

} // namespace Vexmoor
