/*
 * Passes a zone entry on to the shooting range that registered itself through
 * SetTargetSequenceManager.
 */
#include "game/level/SequencerTrigger.h"

#include "game/level/TargetSequenceManager.h"

namespace Vexmoor {

SequencerTrigger::SequencerTrigger() = default;
SequencerTrigger::~SequencerTrigger() = default;

TargetSequenceManager* SequencerTrigger::GetTargetSequenceManager() const
{
    return m_targetSequenceManager.get();
}

void SequencerTrigger::SetTargetSequenceManager(TargetSequenceManager* range)
{
    m_targetSequenceManager = range;
}

void SequencerTrigger::OnZoneEnter(engine::Collider& /*other*/)
{
    // Without a live range nothing starts, yet the object is still deactivated, so the entry is
    // used up either way.
    if (TargetSequenceManager* range = m_targetSequenceManager.get()) range->StartSequence();
    gameObject()->SetActive(false);
}

} // namespace Vexmoor
