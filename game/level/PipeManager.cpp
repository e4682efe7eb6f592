/*
 * Steps through the pipes by their order number, holding in m_currentPipes those still standing in
 * the open group. The count-down event opens the first group; a pipe's Explode calls PipeDestroy,
 * which shrinks the group and moves on when it is empty. The level ends when an order finds no
 * pipes or when the HUD clock runs out.
 */
#include "game/level/PipeManager.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "game/core/Hermes.h"
#include "game/level/GameManager.h"
#include "game/level/Pipe.h"
#include "game/ui/hud/HudMenu.h"

namespace Vexmoor {

PipeManager::PipeManager() = default;
PipeManager::~PipeManager() = default;

void PipeManager::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "pipes", pipes);
    engine::Field(visitor, "arrowTemplate", arrowTemplate);
}

void PipeManager::OnCreate()
{
    Script::OnCreate();
    // One below the first order, since ActiveNextPipes increments before it looks: its first call
    // opens order 0.
    m_currentIndex = -1;
    m_currentPipes.reserve(pipes.size());
    Hermes::AddListener(HermesEvent::CountdownFinish, this, &PipeManager::StartPipeManager);
    for (const engine::Ref<Pipe>& pipe : pipes)
        if (Pipe* alive = pipe.get()) alive->SetPipeManager(this);
    UI::Hud::HudMenu::OnTimeElsapsed.Add(this, &PipeManager::TimeFinish);
}

void PipeManager::OnDestroyed()
{
    Hermes::RemoveListener(HermesEvent::CountdownFinish, this, &PipeManager::StartPipeManager);
    UI::Hud::HudMenu::OnTimeElsapsed.Remove(this, &PipeManager::TimeFinish);
    Script::OnDestroyed();
}

void PipeManager::StartPipeManager()
{
    ActiveNextPipes();
}

void PipeManager::GetPipesByOrder(int order, std::vector<engine::Ref<Pipe>>& found) const
{
    found.clear();
    for (const engine::Ref<Pipe>& pipe : pipes)
        if (const Pipe* alive = pipe.get(); alive != nullptr && alive->order == order) found.push_back(pipe);
}

void PipeManager::ActiveNextPipes()
{
    ++m_currentIndex;
    GetPipesByOrder(m_currentIndex, m_currentPipes);
    for (const engine::Ref<Pipe>& pipe : m_currentPipes)
        if (Pipe* alive = pipe.get()) alive->EnablePipe(true);
    // With orders 0, 1 and 3 the third call looks for 2, finds nothing and ends the level, so
    // order 3 is never opened.
    if (m_currentPipes.empty())
        GameManager::EndLevel(UI::Hud::GameScoreResult::Completed, ALL_DESTROYED_REASON);
}

void PipeManager::PipeDestroy(Pipe* pipe)
{
    auto found = std::find(m_currentPipes.begin(), m_currentPipes.end(), pipe);
    // A pipe outside the open group, such as one already removed, must not open the next group.
    if (found == m_currentPipes.end()) return;
    m_currentPipes.erase(found);
    if (m_currentPipes.empty()) ActiveNextPipes();
}

void PipeManager::TimeFinish()
{
    GameManager::EndLevel(UI::Hud::GameScoreResult::Completed, TIME_REASON);
}

} // namespace Vexmoor
