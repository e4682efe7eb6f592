#pragma once

#include "game/core/IScript.h"

namespace Vexmoor {

// Marks a component that the level script may address by its object's name.
class IActionObject : public virtual IScript
{
};

} // namespace Vexmoor
