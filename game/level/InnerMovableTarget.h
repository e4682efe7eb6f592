#pragma once

#include "game/level/InnerTarget.h"
#include "game/level/MovableTarget.h"

namespace Vexmoor {

// The hit zone of a sliding target: its damage numbers rise 0.5 m above it; never dead.
class InnerMovableTarget : public InnerTarget
{
public:
    static constexpr float TEXT_LIFT = 0.5f;

    InnerMovableTarget();
    ~InnerMovableTarget() override;

    bool IsDead() const override { return false; }
    MovableTarget* GetTarget() const { return static_cast<MovableTarget*>(AttachedTarget()); }

protected:
    // Takes the sliding target among its parents.
    void OnCreate() override;
};

} // namespace Vexmoor
