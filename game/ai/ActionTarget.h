#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ai/ITarget.h"
#include "game/core/Script.h"
#include "game/level/IActionObject.h"

namespace Vexmoor {

// An attack point that stands for another target (an objective or an enemy trigger, its parent):
// enemies attack the proxy, and the proxy answers for its parent. The owner sets the parent when
// its level step begins, registers the proxy in the target registry and listens to its two events.
class ActionTarget final : public Script, public virtual ITarget, public virtual IActionObject
{
public:
    ActionTarget();
    ~ActionTarget() override;

    // Sets the target this proxy stands for.
    void Initialize(ITarget* target) { m_parent = target; }
    ITarget* Parent() const { return m_parent.get(); }

    // The parent's answers. Without a live parent the proxy is dead, of radius 0 and type None.
    bool IsDead() const override;
    float GetRadius() const override;
    Vexmoor::TargetType GetTargetType() const override;

    // Raised with this proxy when its object is activated or deactivated.
    engine::Event<ActionTarget&> OnEnableEvent;
    engine::Event<ActionTarget&> OnDisableEvent;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    engine::Ref<ITarget> m_parent;
};

} // namespace Vexmoor
