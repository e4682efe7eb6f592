/*
 * Hands out a fixed pool of lines to objectives and keeps the active ones in posting order.
 * m_objectives is the pool, and m_objectiveIDs refers to the lines in use, oldest first. A post
 * takes a line from the pool and appends it to the active list; counting and completing look it up
 * there through Find.
 */
#include "game/ui/hud/HUDObjectivesController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ui/hud/HUDObjectiveControllerOutoffMemory.h"

namespace Vexmoor::UI::Hud {

HUDObjective* HUDObjectivesController::Find(std::string_view id) const
{
    for (const engine::Ref<HUDObjective>& entry : m_objectiveIDs)
        if (HUDObjective* line = entry.get(); line != nullptr && line->ID() == id) return line;
    return nullptr;
}

void HUDObjectivesController::PostNewObjective(std::string_view id, const LanguageKey* key, int maxCount,
                                               bool animation)
{
    // A completed objective stays in the active list, so posting its id again is ignored too,
    // until the line is freed.
    if (Find(id) != nullptr) return;
    HUDObjective* line = nullptr;
    for (const engine::Ref<HUDObjective>& entry : m_objectives) {
        if (HUDObjective* candidate = entry.get(); candidate != nullptr && candidate->IsFree()) {
            line = candidate;
            break;
        }
    }
    // Thrown before the list or any object has changed. With a limit of 3, the fourth post needs a
    // fourth line, as the oldest is freed only further down.
    if (line == nullptr) throw HUDObjectiveControllerOutoffMemory();
    line->gameObject()->SetActive(true);
    line->transform()->SetAsLastSibling();
    m_objectiveIDs.emplace_back(line);
    if (static_cast<int>(m_objectiveIDs.size()) > m_maxDisplayObjectives) {
        // Cleared before the erase, which drops the list's reference to the line.
        if (HUDObjective* oldest = m_objectiveIDs.front().get()) oldest->Clear();
        m_objectiveIDs.erase(m_objectiveIDs.begin());
    }
    line->Initialize(id, key, maxCount, animation);
}

void HUDObjectivesController::SetCounter(std::string_view id, int count)
{
    if (HUDObjective* line = Find(id)) line->SetCounter(count);
}

void HUDObjectivesController::CompleteObjective(std::string_view id)
{
    if (HUDObjective* line = Find(id)) line->Complete();
}

void HUDObjectivesController::Clear()
{
    m_objectiveIDs.clear();
    for (const engine::Ref<HUDObjective>& entry : m_objectives)
        if (HUDObjective* line = entry.get()) line->Clear();
}

void HUDObjectivesController::Hide()
{
    // The lines keep their ids and their places in the list, so Show brings back the same ones; a
    // hidden line does not count as free.
    for (const engine::Ref<HUDObjective>& entry : m_objectiveIDs)
        if (HUDObjective* line = entry.get()) line->gameObject()->SetActive(false);
}

void HUDObjectivesController::Show()
{
    for (const engine::Ref<HUDObjective>& entry : m_objectiveIDs)
        if (HUDObjective* line = entry.get()) line->gameObject()->SetActive(true);
}

void HUDObjectivesController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_maxDisplayObjectives", m_maxDisplayObjectives);
    engine::Field(visitor, "m_objectives", m_objectives);
}

} // namespace Vexmoor::UI::Hud
