#pragma once

#include "engine/core/Ref.h"
#include "game/core/Script.h"
#include "game/level/SequencerTrigger.h"

namespace Vexmoor {

// One practice range of a course. Only its start trigger (optional), which the player's game start
// reads, is declared here; the range itself comes with the practice ranges.
class TargetSequenceManager : public Script
{
public:
    engine::Ref<SequencerTrigger> sequencerTrigger;
};

} // namespace Vexmoor
