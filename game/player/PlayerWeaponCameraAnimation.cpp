/*
 * Turns the weapon camera's offset transform left or right while walking and back to zero
 * otherwise. Other code sets the walking flag, the stick angle and the transform; OnFrame only
 * reads them, picks a target and a rate, and eases the yaw.
 */
#include "game/player/PlayerWeaponCameraAnimation.h"

#include "engine/core/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "game/data/PlayerSettings.h"
#include "game/level/Game.h"

namespace Vexmoor {

namespace {
constexpr float RIGHT_ANGLE = 90.0f;
constexpr float STRAIGHT_ANGLE = 180.0f;
} // namespace

void PlayerWeaponCameraAnimation::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_settings", m_settings);
}

void PlayerWeaponCameraAnimation::SetSettings(Data::PlayerSettings* settings)
{
    m_settings = settings;
}

void PlayerWeaponCameraAnimation::OnFrame()
{
    engine::Transform* offset = m_cameraOffsetTransform.get();
    const Data::PlayerSettings* settings = m_settings.get();
    if (!Game::IsPlaying() || offset == nullptr || settings == nullptr) return;
    const Data::PlayerSettings::WeaponCameraAnimation& sway = settings->weaponCameraAnimation;
    float target = 0.0f;
    float rate = sway.offsetReturnDamp;
    if (m_isAnimationActive) {
        // With stickMaxAngle 60, an angle of 30 gives the positive target and 150 the negative
        // one, since 180 - 150 is 30. Exactly 90 matches neither test and returns to zero.
        if (m_stickAngle < RIGHT_ANGLE && m_stickAngle < sway.stickMaxAngle) {
            target = sway.offsetAngle;
            rate = sway.offsetDamp;
        } else if (m_stickAngle > RIGHT_ANGLE && sway.stickMaxAngle > STRAIGHT_ANGLE - m_stickAngle) {
            target = -sway.offsetAngle;
            rate = sway.offsetDamp;
        }
    }
    engine::Vector3 euler = offset->localEulerAngles();
    // Angle-aware because a yaw of -10 may read back as 350, and plain interpolation towards 0
    // would go the long way round.
    euler.y = engine::Mathf::LerpAngle(euler.y, target, rate * engine::Time::deltaTime());
    offset->SetLocalEulerAngles(euler);
}

} // namespace Vexmoor
