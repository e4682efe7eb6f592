#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/Script.h"
#include "game/ui/hud/HUDObjective.h"

namespace Vexmoor {
class LanguageKey;
}

namespace Vexmoor::UI::Hud {

// The HUD's objective list: the lines the level script posts, at most m_maxDisplayObjectives at
// once (the oldest gives way), each with a counter or a tick. The lines are a fixed set placed in the
// scene; a post takes the first free one, before the oldest is freed, so the scene holds at least one
// line more than the list shows. Ids are compared exactly; posting an active id, counting or
// completing an unknown one is ignored.
class HUDObjectivesController final : public Script
{
public:
    // Takes the first free line (throws HUDObjectiveControllerOutoffMemory when none is), makes it
    // the last child and the newest, frees the oldest line when the list now holds more than it
    // shows, and starts the line (HUDObjective::Initialize).
    void PostNewObjective(std::string_view id, const LanguageKey* key, int maxCount, bool animation);
    void SetCounter(std::string_view id, int count);
    void CompleteObjective(std::string_view id);
    // Frees every line.
    void Clear();
    // Deactivates / activates the objects of the active lines.
    void Hide();
    void Show();

    // The active line of that id, or null.
    HUDObjective* Find(std::string_view id) const;
    // The active lines, oldest first.
    const std::vector<engine::Ref<HUDObjective>>& activeObjectives() const { return m_objectiveIDs; }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    int m_maxDisplayObjectives = 3;
    std::vector<engine::Ref<HUDObjective>> m_objectives;
    // The active lines in posting order (their ids are the list's keys).
    std::vector<engine::Ref<HUDObjective>> m_objectiveIDs;
};

} // namespace Vexmoor::UI::Hud
