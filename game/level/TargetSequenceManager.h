#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/core/Script.h"
#include "game/core/Timer.h"
#include "game/level/Target.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

class MasterSequenceManager;
class SequencerTrigger;

// One shooting range: every sequenceRate seconds of scaled time it raises the targets of the next
// order (0, 1, 2 and on; targets of one order rise together). With jumpInactivityTime, while no target
// is up after the first step, it raises the next order at once instead of waiting out the rate, and
// with finishWhenTargetsOut as well it ends the level completed ("Target Sequensed is Complete.") once
// every target has been hit or has gone down. When every target's turn is over it hands over to its
// course (MasterSequenceManager) or, without one, puts every target back down and starts over from
// order 0, its timer running on. Without a checkpoint trigger (sequencerTrigger) the sequence starts
// at creation; with one it waits until the player reaches the checkpoint.
class TargetSequenceManager : public Script
{
public:
    static constexpr float DEFAULT_SEQUENCE_RATE = 3.0f;
    static constexpr int DEFAULT_MAX_SEQUENCE_JUMP = 3;
    static constexpr const char* COMPLETED_REASON = "Target Sequensed is Complete.";

    TargetSequenceManager();
    ~TargetSequenceManager() override;

    // Starts the sequence timer from 0 and clears the player's guide arrow.
    void StartSequence();
    // The last target of the list with that order; null when none.
    Target* GetTargetByOrder(int order) const;

    MasterSequenceManager* GetMasterSequenceManager() const;
    void SetMasterSequenceManager(MasterSequenceManager* master);
    int SequenceIndex() const { return m_secuenceIndex; }
    bool IsRunning() const { return m_sequencer.IsActive(); }

    void OnFrame() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

    float sequenceRate = DEFAULT_SEQUENCE_RATE;
    std::vector<engine::Ref<Target>> targets;
    bool finishWhenTargetsOut = false;
    bool jumpInactivityTime = false;
    // Authored; nothing reads it.
    int maxSequencejump = DEFAULT_MAX_SEQUENCE_JUMP;
    engine::Ref<SequencerTrigger> sequencerTrigger;

protected:
    // Builds the sequence timer (sequenceRate seconds, restarting); tells the checkpoint trigger its
    // range, or starts at once without one.
    void OnCreate() override;

private:
    // Raises every target of the current order, then moves to the next order.
    void SequenceElapsed();
    bool AllTargets(bool (*test)(const Target&)) const;
    bool AnyTargetActive() const;

    Timer m_sequencer;
    int m_secuenceIndex = 0;
    engine::Ref<MasterSequenceManager> m_masterSequenceManager;
};

} // namespace Vexmoor
