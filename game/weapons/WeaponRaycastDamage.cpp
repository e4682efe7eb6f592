/*
 * Answers, for the hit last set on the packet, whether a struck bone goes limp and which way it is
 * pushed, so SetHit has to come before the force is asked for.
 */
#include "game/weapons/WeaponRaycastDamage.h"

#include <algorithm>

#include "game/core/DamageUtility.h"
#include "game/weapons/BulletSettings.h"

namespace Vexmoor::Weapons {

WeaponRaycastDamage::WeaponRaycastDamage(Weapon* weapon, std::vector<RagdollBones> bones)
    : WeaponDamage(weapon), m_bones(std::move(bones))
{
}

bool WeaponRaycastDamage::IsRagdoll(RagdollBones bone) const
{
    if (!m_isRagdoll) return false;
    // An empty list gives false for every bone, even on a ragdoll shot.
    return std::any_of(m_bones.begin(), m_bones.end(), [bone](RagdollBones listed) {
        return listed == bone || listed == RagdollBones::None;
    });
}

engine::Vector3 WeaponRaycastDamage::GetForceDirection() const
{
    const float offset = m_currentBullet != nullptr ? m_currentBullet->forceRotationOffset
                                                    : BulletSettings::DEFAULT_FORCE_ROTATION_OFFSET;
    return DamageUtility::CalculateDamageDirection(m_hit.collider, m_weapon.get(), offset);
}

} // namespace Vexmoor::Weapons
