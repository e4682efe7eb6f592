#pragma once

#include "game/core/Script.h"

namespace Vexmoor {

// Marker base of the physical things of the game world (items, props, weapons, shields, ...).
class Actor : public Script
{
public:
    ~Actor() override = default;

protected:
    Actor() = default;
};

} // namespace Vexmoor
