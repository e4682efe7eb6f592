#pragma once

#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/core/Script.h"

namespace Vexmoor {

class ActionTrigger;

// Among several look-alike pickups, only a random few complete the step: each time its object is
// activated it shuffles its triggers (the list keeps the new order) and lets the first
// m_completedCount of them complete; the others vanish when touched without completing anything.
// A count above the number of triggers completes them all; below 0, none.
class ActionTriggerRandomizer final : public Script
{
public:
    const std::vector<engine::Ref<ActionTrigger>>& Triggers() const { return m_triggers; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;

private:
    int m_completedCount = 1;
    std::vector<engine::Ref<ActionTrigger>> m_triggers;
};

} // namespace Vexmoor
