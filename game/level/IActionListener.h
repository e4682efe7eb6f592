#pragma once

#include "game/core/IScript.h"

namespace Vexmoor {

struct LevelAction;

// A named level object that takes the steps addressed to it.
class IActionListener : public virtual IScript
{
public:
    // The step addressed to this object (the level director activates the object first).
    virtual void ReceiveAction(const LevelAction& action) = 0;
};

} // namespace Vexmoor
