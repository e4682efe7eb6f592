#pragma once

#include "game/level/FixedTarget.h"
#include "game/level/InnerTarget.h"

namespace Vexmoor {

// The hit zone of a pop-up target: its damage numbers rise 0.8 m above it, a bow's arrow that scores
// vanishes from the target, and it is dead once its target was hit.
class InnerFixedTarget final : public InnerTarget
{
public:
    static constexpr float TEXT_LIFT = 0.8f;

    InnerFixedTarget();
    ~InnerFixedTarget() override;

    bool IsDead() const override;
    FixedTarget* GetTarget() const { return static_cast<FixedTarget*>(AttachedTarget()); }

protected:
    // Takes the pop-up target among its parents.
    void OnCreate() override;
    void OnScored(const IDamage& damage) override;
};

} // namespace Vexmoor
