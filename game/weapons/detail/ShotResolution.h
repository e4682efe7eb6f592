#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "game/weapons/MissedShot.h"

namespace Vexmoor::Weapons {

struct BulletSettings;
struct GunSettings;
class WeaponRaycastDamage;

namespace detail {

// The two roll times a resolver keeps between shots.
struct RollTimes
{
    float criticalTime = 0.0f;
    float brutalTime = 0.0f;
};

// A shot's rolls, always in this order: ragdoll, critical (a critical shot is also a ragdoll shot),
// brutality; then the packet takes the bullet, and a successful critical or brutality roll stores the
// game time in its roll time.
void RollShot(const GunSettings& settings, const BulletSettings* bullet, WeaponRaycastDamage& packet,
              RollTimes& times);

// One sphere cast of a shot and the walk over its hits, nearest first, up to the bullet's penetration:
// an attackable takes the packet (with the hit stored) and ends the walk when it is solid; anything
// else is appended to `misseds` and uses up one penetration. Answers the number of hits the cast found
// before the penetration clamp.
int CastAndWalk(const engine::Vector3& origin, const engine::Vector3& direction, const BulletSettings* bullet,
                WeaponRaycastDamage& packet, std::vector<MissedShot>& misseds);

// The walk alone, over the first `count` entries of the shared hit buffer.
void WalkHits(int count, const BulletSettings* bullet, WeaponRaycastDamage& packet,
              std::vector<MissedShot>& misseds);

} // namespace detail
} // namespace Vexmoor::Weapons
