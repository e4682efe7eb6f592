/*
 * Answers a target's questions by asking the parent at the moment of each call, so nothing is
 * cached and a parent that goes away takes effect at once.
 */
#include "game/ai/ActionTarget.h"

namespace Vexmoor {

ActionTarget::ActionTarget() = default;
ActionTarget::~ActionTarget() = default;

bool ActionTarget::IsDead() const
{
    const ITarget* parent = m_parent.get();
    return parent == nullptr || parent->IsDead();
}

float ActionTarget::GetRadius() const
{
    const ITarget* parent = m_parent.get();
    return parent != nullptr ? parent->GetRadius() : 0.0f;
}

TargetType ActionTarget::GetTargetType() const
{
    const ITarget* parent = m_parent.get();
    return parent != nullptr ? parent->GetTargetType() : TargetType::None;
}

void ActionTarget::OnActivate()
{
    Script::OnActivate();
    OnEnableEvent.Invoke(*this);
}

void ActionTarget::OnDeactivate()
{
    // Raised before the base class deactivates, the reverse of OnActivate.
    OnDisableEvent.Invoke(*this);
    Script::OnDeactivate();
}

} // namespace Vexmoor
