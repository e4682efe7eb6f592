#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/core/IAttackable.h"
#include "game/core/Script.h"
#include "game/level/Target.h"
#include "game/level/TargetRings.h"

namespace Vexmoor {

// The hit zone of a range target (a collider under it). While its target is up, a hit scores the ring
// it lands in (TargetRings: the ring's points, its damage number raised above the zone, a special point
// for the centre) and takes the target down; a hit outside every ring, or while the target is down,
// does nothing. Never critical, not penetrable, not solid.
class InnerTarget : public Script, public virtual IAttackable
{
public:
    ~InnerTarget() override;

    void ApplyDamage(const IDamage& damage) override;
    // Raises OnDead with itself and takes the target down.
    void Kill() override;
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return false; }
    bool IsSolid() const override { return false; }

    const TargetRings& Rings() const { return m_pointDistances; }

protected:
    // Its damage numbers rise `textLift` metres above the zone.
    explicit InnerTarget(float textLift);

    // Takes the zone's target and its rings (a null target: the zone takes no hit), and its collider.
    void Attach(Target* target, const std::vector<TargetPoints>* rings);
    Target* AttachedTarget() const { return m_target.get(); }
    // After a hit that scored.
    virtual void OnScored(const IDamage& /*damage*/) {}

private:
    engine::Ref<Target> m_target;
    TargetRings m_pointDistances;
    engine::Ref<engine::Collider> m_collider;
    float m_textLift = 0.0f;
};

} // namespace Vexmoor
