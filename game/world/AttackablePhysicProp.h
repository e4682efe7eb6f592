#pragma once

#include "game/core/IAttackable.h"
#include "game/world/PhysicProp.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// A physics prop pushed by the damage it takes (at the damage's position, along its force); it has no
// health. Never dead; Kill raises OnDead with itself. Solid, not penetrable, no critical multipliers.
class AttackablePhysicProp : public PhysicProp, public virtual IAttackable
{
public:
    AttackablePhysicProp();
    ~AttackablePhysicProp() override;

    // Unless m_disablePhysics: AddForce(amount, the damage's position, direction) of the damage's force on
    // this prop.
    void ApplyDamage(const IDamage& damage) override;
    bool IsDead() const override { return false; }
    void Kill() override { OnDead.Invoke(*this); }
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return false; }
    bool IsSolid() const override { return true; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    bool m_disablePhysics = false;
};

} // namespace Vexmoor
