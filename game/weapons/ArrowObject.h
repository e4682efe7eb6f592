#pragma once

#include "game/core/Script.h"

namespace Vexmoor::Weapons {

// The bow's arrow in flight or stuck in what it hit, as the practice targets know it: a target an arrow
// hits makes it vanish. Only the type is declared here; the arrow's flight comes with the bow.
class ArrowObject : public Script
{
public:
    ~ArrowObject() override = default;
};

} // namespace Vexmoor::Weapons
