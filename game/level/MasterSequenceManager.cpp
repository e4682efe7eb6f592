/*
 * Moves a checkpoint course along by shortening a list: the front range is the current one, and a
 * finished range is erased so that its successor comes to the front. OnStart switches the triggers
 * off and lets MakeFirstCurrent arm the first; later, ExecuteNextTargetSequenceManager retires the
 * current range and either arms the next or opens the finish. The local helpers let a missing
 * player, HUD or trigger pass, so the course advances without them.
 */
#include "game/level/MasterSequenceManager.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/math/Color.h"
#include "game/player/PlayerHandler.h"
#include "game/ui/hud/HudMenu.h"

namespace Vexmoor {

namespace {

void ShowWaveText(const char* text)
{
    const Player::PlayerHandler* player = Player::PlayerHandler::Instance();
    if (UI::Hud::HudMenu* hud = player != nullptr ? player->Hud() : nullptr)
        hud->SetWaveText(text, engine::Color::white(), MasterSequenceManager::WAVE_TEXT_DURATION);
}

void PointArrowAt(const Script* target)
{
    if (Player::PlayerHandler* player = Player::PlayerHandler::Instance())
        player->SetArrowTarget(target != nullptr ? target->transform() : nullptr);
}

void SetActive(Script* script, bool active)
{
    if (script != nullptr) script->gameObject()->SetActive(active);
}

} // namespace

MasterSequenceManager::MasterSequenceManager() = default;
MasterSequenceManager::~MasterSequenceManager() = default;

void MasterSequenceManager::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "targetSequenceManagers", targetSequenceManagers);
    engine::Field(visitor, "finishSequencerTrigger", finishSequencerTrigger);
}

void MasterSequenceManager::OnStart()
{
    Script::OnStart();
    SetActive(finishSequencerTrigger.get(), false);
    for (const engine::Ref<TargetSequenceManager>& range : targetSequenceManagers) {
        if (TargetSequenceManager* alive = range.get()) {
            SetActive(alive->sequencerTrigger.get(), false);
            alive->SetMasterSequenceManager(this);
        }
    }
    // Must follow the loop, which would otherwise switch the first range's checkpoint off again.
    MakeFirstCurrent();
}

bool MasterSequenceManager::MakeFirstCurrent()
{
    // References to destroyed ranges are dropped first, so front() is alive when it is
    // dereferenced below.
    std::erase_if(targetSequenceManagers,
                  [](const engine::Ref<TargetSequenceManager>& range) { return !range; });
    if (targetSequenceManagers.empty()) return false;
    m_currentTargetSequenceManager = targetSequenceManagers.front();
    SetActive(m_currentTargetSequenceManager->sequencerTrigger.get(), true);
    return true;
}

void MasterSequenceManager::ExecuteNextTargetSequenceManager()
{
    if (TargetSequenceManager* done = m_currentTargetSequenceManager.get()) {
        done->gameObject()->SetActive(false);
        // Erased before MakeFirstCurrent, which would otherwise pick the same range again. It is
        // searched for because SetCurrentTargetSequenceManager may have chosen a range that is not
        // at the front, or not in the list.
        auto found = std::find(targetSequenceManagers.begin(), targetSequenceManagers.end(),
                               m_currentTargetSequenceManager);
        if (found != targetSequenceManagers.end()) targetSequenceManagers.erase(found);
    }
    if (MakeFirstCurrent()) {
        ShowWaveText(NEXT_CHECKPOINT_TEXT);
        PointArrowAt(m_currentTargetSequenceManager->sequencerTrigger.get());
        return;
    }
    // The retired range must not stay current, so CurrentTargetSequenceManager answers null during
    // the walk to the finish.
    m_currentTargetSequenceManager = nullptr;
    ShowWaveText(FINISH_CHECKPOINT_TEXT);
    PointArrowAt(finishSequencerTrigger.get());
    SetActive(finishSequencerTrigger.get(), true);
}

} // namespace Vexmoor
