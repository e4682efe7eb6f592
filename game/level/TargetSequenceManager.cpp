/*
 * Raises a range's targets in steps by order. OnCreate connects the timer m_sequencer to
 * SequenceElapsed, StartSequence sets it going, and OnFrame updates it, so steps happen only while
 * frames are delivered. m_secuenceIndex is the next order to raise, and the targets' own flags
 * tell OnFrame when to jump ahead, end the level, hand over or start again.
 */
#include "game/level/TargetSequenceManager.h"

#include "engine/core/FieldVisitor.h"
#include "engine/runtime/Time.h"
#include "game/level/GameManager.h"
#include "game/level/MasterSequenceManager.h"
#include "game/level/SequencerTrigger.h"
#include "game/player/PlayerHandler.h"

namespace Vexmoor {

TargetSequenceManager::TargetSequenceManager() = default;
TargetSequenceManager::~TargetSequenceManager() = default;

void TargetSequenceManager::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "sequenceRate", sequenceRate);
    engine::Field(visitor, "targets", targets);
    engine::Field(visitor, "finishWhenTargetsOut", finishWhenTargetsOut);
    engine::Field(visitor, "jumpInactivityTime", jumpInactivityTime);
    engine::Field(visitor, "maxSequencejump", maxSequencejump);
    engine::Field(visitor, "sequencerTrigger", sequencerTrigger);
}

void TargetSequenceManager::OnCreate()
{
    Script::OnCreate();
    m_sequencer.duration = sequenceRate;
    m_sequencer.autoReset = true;
    // The handler is attached before StartSequence can run below, so the timer never starts
    // without its listener.
    m_sequencer.OnElapsed.Add(this, &TargetSequenceManager::SequenceElapsed);
    if (SequencerTrigger* trigger = sequencerTrigger.get())
        trigger->SetTargetSequenceManager(this);
    else
        StartSequence();
}

MasterSequenceManager* TargetSequenceManager::GetMasterSequenceManager() const
{
    return m_masterSequenceManager.get();
}

void TargetSequenceManager::SetMasterSequenceManager(MasterSequenceManager* master)
{
    m_masterSequenceManager = master;
}

void TargetSequenceManager::StartSequence()
{
    m_sequencer.Start();
    if (Player::PlayerHandler* player = Player::PlayerHandler::Instance()) player->SetArrowTarget(nullptr);
}

Target* TargetSequenceManager::GetTargetByOrder(int order) const
{
    // The search runs on after a match, which is why the last target with that order wins.
    Target* found = nullptr;
    for (const engine::Ref<Target>& target : targets)
        if (Target* alive = target.get(); alive != nullptr && alive->order == order) found = alive;
    return found;
}

void TargetSequenceManager::SequenceElapsed()
{
    for (const engine::Ref<Target>& target : targets)
        if (Target* alive = target.get(); alive != nullptr && alive->order == m_secuenceIndex)
            alive->ExecuteTarget();
    // The index moves on even when no target had this order, so orders 0 and 2 alone leave one
    // empty step between them.
    ++m_secuenceIndex;
}

bool TargetSequenceManager::AllTargets(bool (*test)(const Target&)) const
{
    // Empty references are skipped, so a list with no live target passes every test.
    for (const engine::Ref<Target>& target : targets)
        if (const Target* alive = target.get(); alive != nullptr && !test(*alive)) return false;
    return true;
}

bool TargetSequenceManager::AnyTargetActive() const
{
    return !AllTargets([](const Target& target) { return !target.IsTargetActive(); });
}

void TargetSequenceManager::OnFrame()
{
    if (jumpInactivityTime) {
        if (finishWhenTargetsOut &&
            AllTargets([](const Target& target) { return target.destroyed || target.IsTargetFinalized(); }))
            GameManager::EndLevel(UI::Hud::GameScoreResult::Completed, COMPLETED_REASON);
        // The index test leaves the first step to the timer; otherwise the range would begin
        // before it was started.
        if (m_secuenceIndex > 0 && !AnyTargetActive()) {
            // Restarting gives the new step its full time: at a rate of 3, targets that are all
            // down after 1 second bring the next order at once, and the one after is due 3 seconds
            // later.
            m_sequencer.Start();
            SequenceElapsed();
        }
    }
    m_sequencer.Update(engine::Time::deltaTime());
    if (!AllTargets([](const Target& target) { return target.IsTargetFinalized(); })) return;
    if (MasterSequenceManager* master = m_masterSequenceManager.get()) {
        master->ExecuteNextTargetSequenceManager();
        // With a course in charge the targets stay finalized and the index keeps its value; the
        // restart below is only for a range on its own.
        return;
    }
    for (const engine::Ref<Target>& target : targets)
        if (Target* alive = target.get()) alive->ResetTarget();
    // Order 0 rises again at the timer's next elapse, and index 0 also holds back the inactivity
    // jump until then.
    m_secuenceIndex = 0;
}

} // namespace Vexmoor
