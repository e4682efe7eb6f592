#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"
#include "game/core/Script.h"

namespace Vexmoor::Data {
class PlayerSettings;
}

namespace Vexmoor {

// The weapon camera's sideways sway while walking: each frame, while the game plays and an offset
// transform is set, that transform's local yaw moves towards a target by the angle-aware interpolation
// with factor rate x frame time (pitch and roll unchanged), with the settings' weaponCameraAnimation:
//   walking, StickAngle < 90 and < stickMaxAngle:            offsetAngle at offsetDamp;
//   walking, StickAngle > 90 and stickMaxAngle > 180 - angle: -offsetAngle at offsetDamp;
//   otherwise (or standing):                                  0 at offsetReturnDamp.
// The held weapon's animation sets IsAnimationActive each frame (true while walking); the player sets
// the offset transform each frame to the held weapon's "camera_weapon_offset". Nothing feeds StickAngle
// but an authored binding, so without one the sway turns to offsetAngle whenever the player walks.
// Main thread only.
class PlayerWeaponCameraAnimation : public Script
{
public:
    bool IsAnimationActive() const { return m_isAnimationActive; }
    void SetIsAnimationActive(bool active) { m_isAnimationActive = active; }
    // Degrees.
    float StickAngle() const { return m_stickAngle; }
    void SetStickAngle(float angle) { m_stickAngle = angle; }
    engine::Transform* CameraOffsetTransform() const { return m_cameraOffsetTransform.get(); }
    void SetCameraOffsetTransform(engine::Transform* offset) { m_cameraOffsetTransform = offset; }
    Data::PlayerSettings* Settings() const { return m_settings.get(); }
    void SetSettings(Data::PlayerSettings* settings);

    void OnFrame() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<Data::PlayerSettings> m_settings;
    bool m_isAnimationActive = false;
    float m_stickAngle = 0.0f;
    engine::Ref<engine::Transform> m_cameraOffsetTransform;
};

} // namespace Vexmoor
