#pragma once

#include "game/core/Script.h"

namespace Vexmoor {

// The trigger that starts a practice range's target sequence. Only the type, whose transform the
// player's guide arrow points at, is declared here; the trigger itself comes with the practice ranges.
class SequencerTrigger : public Script
{
};

} // namespace Vexmoor
