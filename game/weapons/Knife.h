#pragma once

#include "game/weapons/MeleeWeapon.h"

namespace Vexmoor::Weapons {

// The knife, which also throws knives. Only the count of throwing knives it carries, which the HUD's
// secondary counter shows, is declared here; the knife itself comes with the melee weapons.
class Knife : public MeleeWeapon
{
public:
    // The throwing knives carried.
    int Ammo() const { return m_ammo; }
    // Gives throwing knives back (the knife pickup gives one), within the knife thrower's maximum. Declared
    // for the pickups with a neutral body: the count comes with the knife itself.
    virtual void AddAmmo(int /*count*/) {}

protected:
    Knife() = default;

    int m_ammo = 0;
};

} // namespace Vexmoor::Weapons
