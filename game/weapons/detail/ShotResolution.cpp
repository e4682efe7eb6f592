/*
 * Resolves a shot in two steps that share one damage packet: RollShot fills in the shot's
 * properties, then CastAndWalk casts and delivers the packet to what was hit. The cast leaves its
 * hits in the buffer of FPhysics, and WalkHits reads them from there, so no other cast may come
 * between the two.
 */
#include "game/weapons/detail/ShotResolution.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "game/core/FPhysics.h"
#include "game/core/IAttackable.h"
#include "game/core/LayersAndTags.h"
#include "game/weapons/BulletSettings.h"
#include "game/weapons/GunSettings.h"
#include "game/weapons/WeaponRaycastDamage.h"
#include "game/weapons/WeaponUtility.h"

namespace Vexmoor::Weapons::detail {

void RollShot(const GunSettings& settings, const BulletSettings* bullet, WeaponRaycastDamage& packet,
              RollTimes& times)
{
    packet.SetIsRagdoll(WeaponUtility::IsRagdoll(settings));
    const bool critical = WeaponUtility::IsCritical(times.criticalTime, settings);
    packet.SetCritical(critical);
    const bool brutal = WeaponUtility::IsBrutality(times.brutalTime, settings);
    packet.SetBrutality(brutal);
    packet.SetBullet(bullet);
    const float now = engine::Time::time();
    // A failed roll leaves its stored time alone, so that time stays the one of the last success.
    if (critical) times.criticalTime = now;
    if (brutal) times.brutalTime = now;
}

int CastAndWalk(const engine::Vector3& origin, const engine::Vector3& direction, const BulletSettings* bullet,
                WeaponRaycastDamage& packet, std::vector<MissedShot>& misseds)
{
    const int count = FPhysics::SphereCast(origin, direction, WeaponUtility::RADIUS,
                                           WeaponUtility::MAX_DISTANCE, LayersAndTags::Mask::RAYCAST);
    WalkHits(count, bullet, packet, misseds);
    return count;
}

void WalkHits(int count, const BulletSettings* bullet, WeaponRaycastDamage& packet,
              std::vector<MissedShot>& misseds)
{
    const int penetration = bullet != nullptr ? bullet->penetration : 0;
    // With 5 hits and penetration 3, the first 3 are walked. A missing bullet or a negative
    // penetration gives 0, so nothing is damaged or recorded as missed.
    const int walked = std::clamp(count, 0, std::max(penetration, 0));
    for (int i = 0; i < walked; ++i) {
        const engine::RaycastHit hit = FPhysics::HIT_BUFFER[static_cast<std::size_t>(i)];
        // A hit without a collider is skipped but still uses up one step of the penetration.
        if (hit.collider == nullptr) continue;
        IAttackable* attackable = hit.collider->gameObject()->GetComponent<IAttackable>();
        if (attackable == nullptr) {
            misseds.emplace_back(hit);
            continue;
        }
        packet.SetHit(hit);
        attackable->ApplyDamage(packet);
        // The damage may have destroyed the target, so it is tested for life before IsSolid is
        // called; a target that is gone does not stop the shot.
        if (engine::IsAlive(attackable) && attackable->IsSolid()) break;
    }
}

} // namespace Vexmoor::Weapons::detail
