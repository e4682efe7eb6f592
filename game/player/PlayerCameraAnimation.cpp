/*
 * Drives the head bob from four oscillation curves that live in the settings object, not in the
 * component. Initialize rewinds them and OnLateFrame evaluates them for the transform. Replacing
 * the settings therefore also replaces the bob's progress.
 */
#include "game/player/PlayerCameraAnimation.h"

#include "engine/core/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"
#include "game/data/PlayerSettings.h"
#include "game/level/Game.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponSettings.h"

namespace Vexmoor {

void PlayerCameraAnimation::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_settings", m_settings);
}

void PlayerCameraAnimation::SetCurrentWeapon(Weapons::Weapon* weapon)
{
    m_currentWeapon = weapon;
}

void PlayerCameraAnimation::SetSettings(Data::PlayerSettings* settings)
{
    m_settings = settings;
}

void PlayerCameraAnimation::Initialize()
{
    Data::PlayerSettings* settings = m_settings.get();
    if (settings == nullptr) return;
    settings->oscillationPositionX.Reset();
    settings->oscillationPositionY.Reset();
    settings->oscillationRotationX.Reset();
    settings->oscillationRotationY.Reset();
}

void PlayerCameraAnimation::OnLateFrame()
{
    Data::PlayerSettings* settings = m_settings.get();
    const Weapons::Weapon* weapon = m_currentWeapon.get();
    // On an early return the curves do not advance and the transform keeps its last pose, so the
    // bob resumes where it stopped.
    if (!Game::IsPlaying() || settings == nullptr || weapon == nullptr || !weapon->weaponSettings) return;
    const float v = weapon->weaponSettings->velocityMultiplier;
    // Evaluating also advances a curve, so each one is read once per frame; a second call would
    // speed up the bob.
    const float x = settings->oscillationPositionX.Evaluate(v);
    const float y = settings->oscillationPositionY.Evaluate(v);
    const float pitch = settings->oscillationRotationX.Evaluate(v);
    const float yaw = settings->oscillationRotationY.Evaluate(v);
    // The pose is replaced, not added to, so other offsets written to this transform are lost.
    transform()->SetLocalPositionAndRotation({x, y, 0.0f}, engine::Quaternion::Euler(pitch, yaw, 0.0f));
}

} // namespace Vexmoor
