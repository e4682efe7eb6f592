/*
 * Casts one deviated shot from the camera and passes its hits on: the cast leaves them with
 * FPhysics, RollShot prepares the shared packet, and WalkHits then applies it hit by hit.
 */
#include "game/weapons/WeaponRaycaster.h"

#include "engine/core/Random.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "game/core/FPhysics.h"
#include "game/core/LayersAndTags.h"
#include "game/weapons/WeaponRaycastDamage.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/WeaponUtility.h"

namespace Vexmoor::Weapons {

WeaponRaycaster::WeaponRaycaster(WeaponSettings* settings, std::shared_ptr<WeaponRaycastDamage> damageInfo)
    : m_damageInfo(std::move(damageInfo)), m_settings(settings)
{
}

void WeaponRaycaster::Raycast(float angle, const engine::Camera* sceneCamera,
                              std::vector<MissedShot>& misseds)
{
    // Returning before the draws and the flip means that a call without a live camera uses up no
    // side turn.
    if (!engine::IsAlive(sceneCamera) || !m_damageInfo || !m_settings) return;
    const engine::Vector3 origin = sceneCamera->ViewportToWorldPoint(WeaponUtility::SCREE_CENTER);
    const engine::Quaternion rotation = sceneCamera->transform()->rotation();
    const engine::Vector3 forward = rotation * engine::Vector3::forward();
    const engine::Vector3 right = rotation * engine::Vector3::right();
    const engine::Vector3 up = rotation * engine::Vector3::up();

    const float yaw = engine::Random::Range(-angle, angle);
    const float pitch = engine::Random::Range(-angle, angle);
    // Pitch turns forward first and yaw turns the result, both about the camera's own axes; with
    // an angle of 0 the shot goes straight ahead.
    engine::Vector3 direction =
        engine::Quaternion::AngleAxis(yaw, up) * (engine::Quaternion::AngleAxis(pitch, right) * forward);
    direction = engine::Quaternion::AngleAxis(m_shotAngle * m_shotSigned, up) * direction;
    // The flip comes before the cast, so a miss also changes sides: a ShotAngle of 2 gives +2, -2,
    // +2 whatever is hit.
    m_shotSigned = -m_shotSigned;

    const int count = FPhysics::SphereCast(origin, direction, WeaponUtility::RADIUS,
                                           WeaponUtility::MAX_DISTANCE, LayersAndTags::Mask::RAYCAST);
    if (count <= 0) return;
    detail::RollShot(m_settings->gunSettings, m_bullet, *m_damageInfo, m_times);
    detail::WalkHits(count, m_bullet, *m_damageInfo, misseds);
}

} // namespace Vexmoor::Weapons
