/*
 * Turns the bullet and roll flags held by the packet into damage and push for one target. The
 * target's state is read at each call, so a target killed by one hit answers the next as dead.
 */
#include "game/weapons/WeaponDamage.h"

#include "game/core/IMortal.h"
#include "game/weapons/BulletSettings.h"
#include "game/weapons/Weapon.h"

namespace Vexmoor::Weapons {

WeaponDamage::WeaponDamage(Weapon* weapon) : m_weapon(weapon) {}

void WeaponDamage::SetCritical(bool critical)
{
    m_isCritical = critical;
    // False leaves m_isRagdoll as it was.
    if (critical) m_isRagdoll = true;
}

float WeaponDamage::GetDamage(const IMortal& target) const
{
    if (m_currentBullet == nullptr) return 0.0f;
    if (target.IsCriticalDamageEnable() && m_isCritical && !target.IsDead())
        return m_currentBullet->damage * m_currentBullet->criticalHitDamageMultiplier;
    return m_currentBullet->damage;
}

Force WeaponDamage::GetForce(const IMortal& target) const
{
    float amount = 0.0f;
    if (m_currentBullet != nullptr) {
        // With force 10 and multiplier 3, an accepted critical gives 30; a refused one falls
        // through and gives 10.
        if (target.IsCritaicalForceEnable() && m_isCritical && !target.IsDead())
            amount = m_currentBullet->force * m_currentBullet->criticalHitForceMultiplier;
        else if (m_isRagdoll || target.IsDead())
            amount = m_currentBullet->force;
    }
    return Force(amount, GetForceDirection(), engine::ForceMode::Impulse, false);
}

} // namespace Vexmoor::Weapons
