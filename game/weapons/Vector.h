#pragma once

#include "game/weapons/AutoGunRelodable.h"

namespace Vexmoor::Weapons {

// The Vector submachine gun: the reloadable automatic gun with one ray per shot of the current bullet
// (ragdoll on any bone) and nothing of its own.
class Vector final : public AutoGunRelodable
{
public:
    void Initialize() override;
};

} // namespace Vexmoor::Weapons
