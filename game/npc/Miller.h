#pragma once

#include "game/core/Script.h"

namespace Vexmoor {

// The pistol-armed companion, as the enemies see it: as the aggressor of a zombie kill he suppresses
// the zombie's drops. Only the class is declared here; the companion comes with the characters.
class Miller : public Script
{
};

} // namespace Vexmoor
