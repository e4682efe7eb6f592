#pragma once

#include "game/core/IScript.h"

namespace Vexmoor {

struct LevelAction;

// An object of a level scene that takes the steps of the level script addressed to it by name.
class IActionListener : public virtual IScript
{
public:
    virtual void ReceiveAction(const LevelAction& action) = 0;
};

} // namespace Vexmoor
