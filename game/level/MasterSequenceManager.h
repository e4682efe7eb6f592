#pragma once

#include "engine/core/Ref.h"
#include "game/core/Script.h"
#include "game/level/TargetSequenceManager.h"

namespace Vexmoor {

// The course of practice ranges of a practice scene. Only its current range, which the player's game
// start points the guide arrow at, is declared here; the course itself comes with the practice ranges.
class MasterSequenceManager : public Script
{
public:
    // The range the course is at; null when none.
    TargetSequenceManager* CurrentTargetSequenceManager() const
    {
        return m_currentTargetSequenceManager.get();
    }
    void SetCurrentTargetSequenceManager(TargetSequenceManager* range)
    {
        m_currentTargetSequenceManager = range;
    }

private:
    engine::Ref<TargetSequenceManager> m_currentTargetSequenceManager;
};

} // namespace Vexmoor
