#include "game/level/InnerMovableTarget.h"

#include "game/core/IDamage.h"

namespace Vexmoor {

InnerMovableTarget::InnerMovableTarget() = default;
InnerMovableTarget::~InnerMovableTarget() = default;

void InnerMovableTarget::OnCreate()
{
    Script::OnCreate();
    m_movableTarget = GetComponentInParent<MovableTarget>(true);
    if (const MovableTarget* target = m_movableTarget.get())
        m_pointDistances = TargetRings(target->PointDistances());
    m_collider = GetComponent<engine::Collider>();
}

void InnerMovableTarget::ApplyDamage(const IDamage& damage)
{
    const MovableTarget* target = m_movableTarget.get();
    if (target == nullptr || !target->IsTargetActive()) return;
    if (m_pointDistances.Score(transform()->position(), damage, TEXT_LIFT)) Kill();
}

void InnerMovableTarget::Kill()
{
    OnDead.Invoke(*this);
    if (MovableTarget* target = m_movableTarget.get()) target->Kill();
}

} // namespace Vexmoor
