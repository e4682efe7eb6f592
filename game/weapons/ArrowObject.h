#pragma once

#include "game/core/Script.h"

namespace Vexmoor::Weapons {

// The bow's arrow in flight or stuck in what it hit, as the world tells it apart: a practice target an
// arrow hits makes it vanish, and explosive barrels take no health from a damage an arrow dealt. Only the
// type is declared here; its flight comes with the bow.
class ArrowObject : public Script
{
public:
    ~ArrowObject() override = default;
};

} // namespace Vexmoor::Weapons
