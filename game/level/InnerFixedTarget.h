#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/core/IAttackable.h"
#include "game/core/Script.h"
#include "game/level/FixedTarget.h"
#include "game/level/TargetRings.h"

namespace Vexmoor {

// The hit zone of a pop-up target (a collider under it). While its target is up, a hit scores the ring
// it lands in (TargetRings: the ring's points, its damage number 0.8 m above the zone, a special point
// for the centre) and takes the target down; a hit outside every ring, or while the target is down,
// does nothing. A bow's arrow that scores vanishes from the target. Never critical, not penetrable,
// not solid; dead once its target was hit.
class InnerFixedTarget final : public Script, public virtual IAttackable
{
public:
    static constexpr float TEXT_LIFT = 0.8f;

    InnerFixedTarget();
    ~InnerFixedTarget() override;

    void ApplyDamage(const IDamage& damage) override;
    // Raises OnDead with itself and takes the target down.
    void Kill() override;
    bool IsDead() const override;
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return false; }
    bool IsSolid() const override { return false; }

    FixedTarget* GetTarget() const { return m_fixedTarget.get(); }
    const TargetRings& Rings() const { return m_pointDistances; }

protected:
    // Takes the target among its parents, its rings and its own collider.
    void OnCreate() override;

private:
    engine::Ref<FixedTarget> m_fixedTarget;
    TargetRings m_pointDistances;
    engine::Ref<engine::Collider> m_collider;
};

} // namespace Vexmoor
