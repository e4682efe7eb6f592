#pragma once

#include "game/weapons/SemiAutoMeeleWeapon.h"

namespace Vexmoor::Weapons {

// The katana: its blows are anchored at the model's first part whose name contains ":weapon"; its driver
// cycles the swing through four attack clips.
class Katana final : public SemiAutoMeeleWeapon
{
public:
    void Initialize() override;
};

// The cat weapon: a plain semi-automatic melee weapon whose hit box is anchored at the weapon object
// itself.
class CatWeapon final : public SemiAutoMeeleWeapon
{
public:
    void Initialize() override;
};

} // namespace Vexmoor::Weapons
