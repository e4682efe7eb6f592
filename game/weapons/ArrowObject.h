#pragma once

#include "game/core/Script.h"

namespace Vexmoor::Weapons {

// The bow's arrow, as the world tells it apart: explosive barrels take no health from a damage an arrow
// dealt. Only the type is declared here; its flight comes with the bow.
class ArrowObject : public Script
{
public:
    ~ArrowObject() override = default;
};

} // namespace Vexmoor::Weapons
