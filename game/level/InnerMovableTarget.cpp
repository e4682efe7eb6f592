/*
 * Ties a hit zone to the MovableTarget above it and that target's rings, leaving hits and kills to
 * InnerTarget.
 */
#include "game/level/InnerMovableTarget.h"

namespace Vexmoor {

InnerMovableTarget::InnerMovableTarget() : InnerTarget(TEXT_LIFT) {}
InnerMovableTarget::~InnerMovableTarget() = default;

void InnerMovableTarget::OnCreate()
{
    InnerTarget::OnCreate();
    MovableTarget* target = GetComponentInParent<MovableTarget>(true);
    Attach(target, target != nullptr ? &target->PointDistances() : nullptr);
}

} // namespace Vexmoor
