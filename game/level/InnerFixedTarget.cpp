/*
 * Ties a hit zone to the FixedTarget above it and hides an arrow that scores, leaving the scoring
 * and the kill to InnerTarget.
 */
#include "game/level/InnerFixedTarget.h"

#include "game/core/IDamage.h"
#include "game/weapons/ArrowObject.h"

namespace Vexmoor {

InnerFixedTarget::InnerFixedTarget() : InnerTarget(TEXT_LIFT) {}
InnerFixedTarget::~InnerFixedTarget() = default;

void InnerFixedTarget::OnCreate()
{
    InnerTarget::OnCreate();
    FixedTarget* target = GetComponentInParent<FixedTarget>(true);
    Attach(target, target != nullptr ? &target->PointDistances() : nullptr);
}

void InnerFixedTarget::OnScored(const IDamage& damage)
{
    // Runs after Kill; an aggressor that is no arrow, or a null one, fails the cast and is left
    // alone.
    if (auto* arrow = dynamic_cast<Weapons::ArrowObject*>(damage.GetAggressor()))
        arrow->gameObject()->SetActive(false);
}

bool InnerFixedTarget::IsDead() const
{
    const FixedTarget* target = GetTarget();
    return target != nullptr && target->destroyed;
}

} // namespace Vexmoor
