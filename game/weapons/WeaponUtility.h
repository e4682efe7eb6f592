#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Vexmoor::Weapons {

struct GunSettings;
struct MeleeWeaponSettings;

// The shot constants, the per-shot chance rolls and the melee hit-box calculations.
//
// The rolls draw the engine's uniform value r in [0, 1] and read the game time t in seconds.
class WeaponUtility
{
public:
    WeaponUtility() = delete;

    // The viewport centre.
    static constexpr engine::Vector3 SCREE_CENTER{0.5f, 0.5f, 0.0f};
    // The range of a shot, world units.
    static constexpr float MAX_DISTANCE = 200.0f;
    // The radius of the cast sphere.
    static constexpr float RADIUS = 0.1f;
    // The share of a unit the melee box moves forward when looking straight up or down.
    static constexpr float MELEE_FORWARD_SHIFT = 0.5f;

    // r > 1 - ragdollChance.
    static bool IsRagdoll(const GunSettings& settings);
    // False unless criticalCooldown < t - lastCriticalTime (no value is drawn then); else
    // r > 1 - criticalChance.
    static bool IsCritical(float lastCriticalTime, const GunSettings& settings);
    // The same with brutalCooldown and brutalChance.
    static bool IsBrutality(float lastBrutalityTime, const GunSettings& settings);

    // The melee hit box of a swing from the attack point: `position` and `rotation` are the point's,
    // `forward` the rotation applied to the forward axis; answers the box centre, the position moved
    // by hitBoxCenter along the rotated right, up and forward axes.
    static engine::Vector3 CalculateMeleeColliderPosition(const MeleeWeaponSettings& settings,
                                                          const engine::Transform& attackPoint,
                                                          engine::Vector3& forward,
                                                          engine::Quaternion& rotation,
                                                          engine::Vector3& position);
    // Grows the box for a view tilted up or down: nothing when hitBoxClampSize is 0; else, with
    // k = |cos(angle between world up and the camera's forward)|, position += forward x (k x 0.5) and
    // size += hitBoxDirection x (k x hitBoxClampSize).
    static void CalculeMeleeCollider(const MeleeWeaponSettings& settings,
                                     const engine::Transform& cameraTransform, const engine::Vector3& forward,
                                     engine::Vector3& position, engine::Vector3& size);
};

} // namespace Vexmoor::Weapons
