#pragma once

#include "engine/core/Ref.h"
#include "game/core/Actor.h"
#include "game/weapons/WeaponSettings.h"

namespace Vexmoor::Weapons {

// The abstract root of every player weapon, as the enemies see it: the aggressor of a player's shot,
// whose definition counts the headshots. Only this member is declared here; the weapon itself comes
// with the weapon framework.
class Weapon : public Actor
{
public:
    ~Weapon() override = default;

    // The definition.
    engine::Ref<WeaponSettings> weaponSettings;

protected:
    Weapon() = default;
};

} // namespace Vexmoor::Weapons
