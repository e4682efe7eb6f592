#pragma once

#include "engine/core/Ref.h"
#include "game/core/Script.h"

namespace engine {
class Collider;
class FieldVisitor;
} // namespace engine

namespace Vexmoor {

class TargetSequenceManager;

// The finish of a checkpoint course (its object carries a trigger zone): the first collider that enters
// it switches the HUD's guide arrow off, reports the practice goal Tactical to the level director (a
// WaitForPractice step then ends) and switches the finish off, so the goal is reported once.
class FinishSequencerTrigger : public Script
{
public:
    FinishSequencerTrigger();
    ~FinishSequencerTrigger() override;

    // Authored; the finish does not read it.
    TargetSequenceManager* GetTargetSequenceManager() const;

    void OnZoneEnter(engine::Collider& other) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<TargetSequenceManager> m_targetSequenceManager;
};

} // namespace Vexmoor
