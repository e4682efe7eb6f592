#pragma once

#include "game/core/Script.h"

namespace Vexmoor::Weapons {

// A thrown C4 charge, as the kill statistics know it: a kill it (or a kind derived from it) deals
// counts for the C4's record, whichever weapon is held by then. Only the type is declared here; its
// throw, detonation and damage come with the C4 weapon.
class C4Bomb : public Script
{
public:
    ~C4Bomb() override = default;
};

} // namespace Vexmoor::Weapons
