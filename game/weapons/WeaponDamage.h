#pragma once

#include "engine/core/Ref.h"
#include "game/core/IZombieDamage.h"
#include "game/core/Script.h"

namespace Vexmoor::Weapons {

class Weapon;
struct BulletSettings;

// The damage packet of a weapon's hits: the ammunition of the shot, the shot's roll results and the
// firing weapon, which is the aggressor. One packet serves every hit of every shot of its gun; only
// what the next shot sets changes. A packet without ammunition deals 0 and pushes with 0.
class WeaponDamage : public IZombieDamage
{
public:
    explicit WeaponDamage(Weapon* weapon);
    ~WeaponDamage() override = default;

    bool IsBrutality() const override { return m_isBrutality; }
    bool IsCritical() const override { return m_isCritical; }
    // The firing weapon (null once it is gone).
    Script* GetAggressor() const override { return m_weapon.get(); }
    // The horizontal direction of the push.
    virtual engine::Vector3 GetForceDirection() const = 0;
    // bullet.damage x criticalHitDamageMultiplier when the target accepts critical damage, the shot is
    // critical and the target is alive; else bullet.damage.
    float GetDamage(const IMortal& target) const override;
    // An impulse along GetForceDirection: bullet.force x criticalHitForceMultiplier for a critical
    // shot on a living target that accepts critical force; else bullet.force when the shot rolled the
    // ragdoll or the target is dead; else 0.
    Force GetForce(const IMortal& target) const override;

    const BulletSettings* Bullet() const { return m_currentBullet; }
    // The ammunition of the shot; it must outlive the packet's use (it lives in the definition).
    void SetBullet(const BulletSettings* bullet) { m_currentBullet = bullet; }
    // A critical shot is also a ragdoll shot.
    void SetCritical(bool critical);
    void SetBrutality(bool brutality) { m_isBrutality = brutality; }
    void SetIsRagdoll(bool ragdoll) { m_isRagdoll = ragdoll; }

protected:
    const BulletSettings* m_currentBullet = nullptr;
    bool m_isCritical = false;
    bool m_isBrutality = false;
    bool m_isRagdoll = false;
    engine::Ref<Script> m_weapon;
};

} // namespace Vexmoor::Weapons
