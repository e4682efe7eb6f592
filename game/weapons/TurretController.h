#pragma once

#include "game/ai/ITarget.h"
#include "game/world/PhysicProp.h"

namespace Vexmoor::Weapons {

// The deployable sentry turret, as the enemies see it: a target (of type Turret) that becomes the target
// of a zombie it hits. Only these members are declared here; the turret comes with the weapon kinds.
class TurretController : public PhysicProp, public virtual ITarget
{
public:
    static constexpr float RADIUS = 0.5f;

    bool IsDead() const override { return false; }
    float GetRadius() const override { return RADIUS; }
    TargetType GetTargetType() const override { return TargetType::Turret; }
};

} // namespace Vexmoor::Weapons
