/*
 * Resolves one multi-pellet shot: a single roll fills the shared damage packet, then each pellet's
 * ray is cast and its hits walked with that packet, so all pellets carry the same roll.
 */
#include "game/weapons/WeaponPelletRaycaster.h"

#include "engine/core/Random.h"
#include "engine/math/Ray.h"
#include "engine/render/Camera.h"
#include "game/weapons/BulletSettings.h"
#include "game/weapons/WeaponRaycastDamage.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/WeaponUtility.h"

namespace Vexmoor::Weapons {

WeaponPelletRaycaster::WeaponPelletRaycaster(WeaponSettings* settings,
                                             std::shared_ptr<WeaponRaycastDamage> damageInfo, int barrelCount,
                                             float barrelOffset)
    : m_damageInfo(std::move(damageInfo)), m_settings(settings), m_barrelCount(barrelCount),
      m_barrelOffset(barrelOffset)
{
}

void WeaponPelletRaycaster::Raycast(float /*angle*/, const engine::Camera* sceneCamera,
                                    std::vector<MissedShot>& misseds)
{
    // Returning before the roll leaves the packet and roll times untouched.
    if (!engine::IsAlive(sceneCamera) || !m_damageInfo || !m_settings) return;
    detail::RollShot(m_settings->gunSettings, m_bullet, *m_damageInfo, m_times);
    if (m_bullet == nullptr) return;
    const float d = m_bullet->dispersion;
    engine::Vector3 aim = WeaponUtility::SCREE_CENTER;
    float side = 1.0f;
    // 8 pellets and 2 barrels make 16 casts; a product of 0 makes none.
    const int pellets = m_bullet->pelletsCount * m_barrelCount;
    for (int i = 0; i < pellets; ++i) {
        const engine::Ray ray =
            sceneCamera->ViewportPointToRay(engine::Vector3(aim.x + side * m_barrelOffset, aim.y, 0.0f));
        detail::CastAndWalk(ray.origin, ray.direction, m_bullet, *m_damageInfo, misseds);
        const float x = engine::Random::Range(-d, d);
        const float y = engine::Random::Range(-d, d);
        // Measured from the centre, not from the previous aim, so scatter does not build up: with
        // d = 0.05 each axis stays within 0.05 of it, before the barrel offset.
        aim = engine::Vector3(WeaponUtility::SCREE_CENTER.x + x, WeaponUtility::SCREE_CENTER.y + y, 0.0f);
        side = -side;
    }
}

} // namespace Vexmoor::Weapons
