#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "game/weapons/IRaycaster.h"
#include "game/weapons/detail/ShotResolution.h"

namespace Vexmoor::Weapons {

struct BulletSettings;
class WeaponRaycastDamage;
class WeaponSettings;

// One ray per shot: a sphere of WeaponUtility::RADIUS cast from the scene camera's centre up to
// MAX_DISTANCE against the shot mask, deviated by up to `angle` degrees in yaw and then in pitch (two
// uniform draws), and turned about the camera's up axis by ShotAngle x the side sign, which flips at
// every shot (a dual-wield gun's shots alternate sides, the first turned by +ShotAngle). A shot that
// hits nothing makes no roll; otherwise the rolls, then the walk over the hits (see ShotResolution).
// The packet is shared with the gun's other resolver; the roll times are this resolver's own.
class WeaponRaycaster final : public IRaycaster
{
public:
    WeaponRaycaster(WeaponSettings* settings, std::shared_ptr<WeaponRaycastDamage> damageInfo);

    // The ammunition fired; it lives in the definition.
    void SetBullet(const BulletSettings* bullet) { m_bullet = bullet; }
    // Degrees of the side turn.
    void SetShotAngle(float angle) { m_shotAngle = angle; }

    void Raycast(float angle, const engine::Camera* sceneCamera, std::vector<MissedShot>& misseds) override;

private:
    const BulletSettings* m_bullet = nullptr;
    std::shared_ptr<WeaponRaycastDamage> m_damageInfo;
    engine::Ref<WeaponSettings> m_settings;
    float m_shotAngle = 0.0f;
    float m_shotSigned = 1.0f;
    detail::RollTimes m_times;
};

} // namespace Vexmoor::Weapons
