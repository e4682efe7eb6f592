#pragma once

#include "game/core/Script.h"
#include "game/level/IActionObject.h"

namespace Vexmoor {

// A plain named object of a level template: no behaviour of its own, it lets steps find it by name
// (switch it on or off, teleport to it, look at it, float a line over it).
class ActionObject final : public Script, public virtual IActionObject
{
};

} // namespace Vexmoor
