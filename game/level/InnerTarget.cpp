/*
 * Turns damage on a zone into a score and a kill: ApplyDamage checks the target, lets the rings
 * score, then calls Kill and OnScored. Until a subclass has called Attach there is no target and
 * hits are dropped.
 */
#include "game/level/InnerTarget.h"

#include "game/core/IDamage.h"

namespace Vexmoor {

InnerTarget::InnerTarget(float textLift) : m_textLift(textLift) {}
InnerTarget::~InnerTarget() = default;

void InnerTarget::Attach(Target* target, const std::vector<TargetPoints>* rings)
{
    m_target = target;
    m_pointDistances = rings != nullptr ? TargetRings(*rings) : TargetRings();
    m_collider = GetComponent<engine::Collider>();
}

void InnerTarget::ApplyDamage(const IDamage& damage)
{
    const Target* target = m_target.get();
    if (target == nullptr || !target->IsTargetActive()) return;
    if (!m_pointDistances.Score(transform()->position(), damage, m_textLift)) return;
    Kill();
    OnScored(damage);
}

void InnerTarget::Kill()
{
    OnDead.Invoke(*this);
    // Read only after the OnDead handlers have run, and null-checked because Kill can also be
    // called without going through ApplyDamage.
    if (Target* target = m_target.get()) target->Kill();
}

} // namespace Vexmoor
