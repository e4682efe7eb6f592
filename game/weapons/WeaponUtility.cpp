/*
 * Decides the chance effects of a shot and places the melee hit box. Nothing is remembered between
 * calls: the caller supplies the time of the last critical or brutal hit and has to update it
 * itself for the cooldown to hold.
 */
#include "game/weapons/WeaponUtility.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"
#include "game/weapons/GunSettings.h"
#include "game/weapons/MeleeWeaponSettings.h"

namespace Vexmoor::Weapons {

namespace {

bool Roll(float chance)
{
    // A chance of 0.25 succeeds for draws above 0.75; 0 never succeeds, and 1 fails only on a draw
    // of exactly 0.
    return engine::Random::value() > 1.0f - chance;
}

bool RollAfterCooldown(float lastTime, float cooldown, float chance)
{
    // The comparison is strict: with a cooldown of 2, a last time of 8 still blocks at 10.
    if (!(cooldown < engine::Time::time() - lastTime)) return false;
    return Roll(chance);
}

} // namespace

bool WeaponUtility::IsRagdoll(const GunSettings& settings)
{
    return Roll(settings.ragdollChance);
}

bool WeaponUtility::IsCritical(float lastCriticalTime, const GunSettings& settings)
{
    return RollAfterCooldown(lastCriticalTime, settings.criticalCooldown, settings.criticalChance);
}

bool WeaponUtility::IsBrutality(float lastBrutalityTime, const GunSettings& settings)
{
    return RollAfterCooldown(lastBrutalityTime, settings.brutalCooldown, settings.brutalChance);
}

engine::Vector3 WeaponUtility::CalculateMeleeColliderPosition(const MeleeWeaponSettings& settings,
                                                              const engine::Transform& attackPoint,
                                                              engine::Vector3& forward,
                                                              engine::Quaternion& rotation,
                                                              engine::Vector3& position)
{
    position = attackPoint.position();
    rotation = attackPoint.rotation();
    // Needs the rotation assigned just above.
    forward = rotation * engine::Vector3::forward();
    const engine::Vector3 right = rotation * engine::Vector3::right();
    const engine::Vector3 up = rotation * engine::Vector3::up();
    return position + right * settings.hitBoxCenter.x + up * settings.hitBoxCenter.y +
           forward * settings.hitBoxCenter.z;
}

void WeaponUtility::CalculeMeleeCollider(const MeleeWeaponSettings& settings,
                                         const engine::Transform& cameraTransform,
                                         const engine::Vector3& forward, engine::Vector3& position,
                                         engine::Vector3& size)
{
    if (settings.hitBoxClampSize == 0.0f) return;
    // The absolute value treats up and down alike: level gives 0, 30 degrees either way 0.5, so
    // the box moves a quarter of forward.
    const float k =
        std::fabs(engine::Vector3::Dot(engine::Vector3::up(), cameraTransform.forward().normalized()));
    // Both values are changed in place, so a second call on the same variables adds the shift and
    // growth again.
    position = position + forward * (k * MELEE_FORWARD_SHIFT);
    size = size + settings.hitBoxDirection * (k * settings.hitBoxClampSize);
}

} // namespace Vexmoor::Weapons
