#pragma once

#include "game/core/Script.h"

namespace Vexmoor {

// The armed soldier placed in a level, as the enemies see it: as the aggressor of a zombie kill it
// suppresses the zombie's drops. Only the class is declared here; the soldier comes with the characters.
class Soldier : public Script
{
};

} // namespace Vexmoor
