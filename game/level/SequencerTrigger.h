#pragma once

#include "engine/core/Ref.h"
#include "game/core/Script.h"

namespace engine {
class Collider;
}

namespace Vexmoor {

class TargetSequenceManager;

// The checkpoint of a shooting range (its object carries a trigger zone): the first collider that
// enters it, whatever it is, starts the range's sequence, and the checkpoint switches itself off. The
// range makes itself the checkpoint's range at its creation.
class SequencerTrigger : public Script
{
public:
    SequencerTrigger();
    ~SequencerTrigger() override;

    TargetSequenceManager* GetTargetSequenceManager() const;
    void SetTargetSequenceManager(TargetSequenceManager* range);

    void OnZoneEnter(engine::Collider& other) override;

private:
    engine::Ref<TargetSequenceManager> m_targetSequenceManager;
};

} // namespace Vexmoor
