#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"
#include "game/core/Script.h"

namespace Vexmoor {

// The weapon camera's sideways sway while walking. Only what the weapons and the player controller
// set is declared here; the sway itself comes with the player.
class PlayerWeaponCameraAnimation : public Script
{
public:
    // True while the player walks; the held weapon's animation sets it each frame.
    bool IsAnimationActive() const { return m_isAnimationActive; }
    void SetIsAnimationActive(bool active) { m_isAnimationActive = active; }
    // Degrees; read by the sway.
    float StickAngle() const { return m_stickAngle; }
    void SetStickAngle(float angle) { m_stickAngle = angle; }
    // The held weapon's camera-offset transform.
    engine::Transform* CameraOffsetTransform() const { return m_cameraOffsetTransform.get(); }
    void SetCameraOffsetTransform(engine::Transform* offset) { m_cameraOffsetTransform = offset; }

private:
    bool m_isAnimationActive = false;
    float m_stickAngle = 0.0f;
    engine::Ref<engine::Transform> m_cameraOffsetTransform;
};

} // namespace Vexmoor
