#pragma once

#include "game/weapons/AutoGunRelodable.h"

namespace Vexmoor::Weapons {

// The M60 machine gun: the reloadable automatic gun with one ray per shot of the current bullet
// (ragdoll on any bone) and nothing of its own.
class M60 final : public AutoGunRelodable
{
public:
    void Initialize() override;
};

} // namespace Vexmoor::Weapons
