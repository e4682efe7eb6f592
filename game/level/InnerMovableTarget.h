#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/core/IAttackable.h"
#include "game/core/Script.h"
#include "game/level/MovableTarget.h"
#include "game/level/TargetRings.h"

namespace Vexmoor {

// The hit zone of a sliding target (a collider under it): as the pop-up target's zone, with its damage
// number 0.5 m above the zone; never dead.
class InnerMovableTarget : public Script, public virtual IAttackable
{
public:
    static constexpr float TEXT_LIFT = 0.5f;

    InnerMovableTarget();
    ~InnerMovableTarget() override;

    void ApplyDamage(const IDamage& damage) override;
    // Raises OnDead with itself and takes the target down.
    void Kill() override;
    bool IsDead() const override { return false; }
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return false; }
    bool IsSolid() const override { return false; }

    MovableTarget* GetTarget() const { return m_movableTarget.get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<MovableTarget> m_movableTarget;
    TargetRings m_pointDistances;
    engine::Ref<engine::Collider> m_collider;
};

} // namespace Vexmoor
