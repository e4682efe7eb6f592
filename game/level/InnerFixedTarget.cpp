#include "game/level/InnerFixedTarget.h"

#include "game/core/IDamage.h"
#include "game/weapons/ArrowObject.h"

namespace Vexmoor {

InnerFixedTarget::InnerFixedTarget() = default;
InnerFixedTarget::~InnerFixedTarget() = default;

void InnerFixedTarget::OnCreate()
{
    Script::OnCreate();
    m_fixedTarget = GetComponentInParent<FixedTarget>(true);
    if (const FixedTarget* target = m_fixedTarget.get())
        m_pointDistances = TargetRings(target->PointDistances());
    m_collider = GetComponent<engine::Collider>();
}

void InnerFixedTarget::ApplyDamage(const IDamage& damage)
{
    const FixedTarget* target = m_fixedTarget.get();
    if (target == nullptr || !target->IsTargetActive()) return;
    if (!m_pointDistances.Score(transform()->position(), damage, TEXT_LIFT)) return;
    Kill();
    if (auto* arrow = dynamic_cast<Weapons::ArrowObject*>(damage.GetAggressor()))
        arrow->gameObject()->SetActive(false);
}

void InnerFixedTarget::Kill()
{
    OnDead.Invoke(*this);
    if (FixedTarget* target = m_fixedTarget.get()) target->Kill();
}

bool InnerFixedTarget::IsDead() const
{
    const FixedTarget* target = m_fixedTarget.get();
    return target != nullptr && target->destroyed;
}

} // namespace Vexmoor
