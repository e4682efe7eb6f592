#pragma once

#include "game/core/Script.h"

namespace Vexmoor::Weapons {

// The body of a thrown hand grenade (the hand and the practice grenades throw it), as the kill
// statistics know it: a kill it deals counts for the hand grenade's record, whichever weapon is held
// by then. Only the type is declared here; its flight, fuse and explosion come with the throwing
// weapons.
class SingleFragmentationGrenade final : public Script
{
public:
    ~SingleFragmentationGrenade() override = default;
};

} // namespace Vexmoor::Weapons
