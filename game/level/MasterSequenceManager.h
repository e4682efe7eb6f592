#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/core/Script.h"
#include "game/level/FinishSequencerTrigger.h"
#include "game/level/SequencerTrigger.h"
#include "game/level/TargetSequenceManager.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// A checkpoint course: shooting ranges run one after the other, each started by the player reaching its
// checkpoint, then the walk to the finish, which reports the practice goal. At its start every
// checkpoint and the finish are switched off, every range gets this course as its master, and the first
// range becomes current with its checkpoint on (the player's game start points the guide arrow at it).
// A range whose targets are all done calls ExecuteNextTargetSequenceManager.
class MasterSequenceManager : public Script
{
public:
    static constexpr const char* NEXT_CHECKPOINT_TEXT = "Go to next checkpoint!";
    static constexpr const char* FINISH_CHECKPOINT_TEXT = "Go to FINISH checkpoint!";
    static constexpr float WAVE_TEXT_DURATION = 3.0f;

    MasterSequenceManager();
    ~MasterSequenceManager() override;

    // The range the course is at; null when none.
    TargetSequenceManager* CurrentTargetSequenceManager() const
    {
        return m_currentTargetSequenceManager.get();
    }
    void SetCurrentTargetSequenceManager(TargetSequenceManager* range)
    {
        m_currentTargetSequenceManager = range;
    }

    // The current range is done: its object is switched off and it leaves the list. The next range
    // becomes current, its checkpoint on and the guide arrow on it ("Go to next checkpoint!"); after the
    // last one the finish comes on with the arrow on it ("Go to FINISH checkpoint!").
    void ExecuteNextTargetSequenceManager();

    void VisitFields(engine::FieldVisitor& visitor) override;

    // In course order; a range leaves the list when it is done.
    std::vector<engine::Ref<TargetSequenceManager>> targetSequenceManagers;
    engine::Ref<FinishSequencerTrigger> finishSequencerTrigger;

protected:
    void OnStart() override;

private:
    // Makes the first range of the list current, its checkpoint on; false when none is left.
    bool MakeFirstCurrent();

    engine::Ref<TargetSequenceManager> m_currentTargetSequenceManager;
};

} // namespace Vexmoor
