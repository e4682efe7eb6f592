#pragma once

#include "engine/core/Ref.h"
#include "game/core/Script.h"

namespace Vexmoor::Weapons {
class Weapon;
}

namespace Vexmoor {

// The player's head bob. Only what the weapons reach is declared here: the component itself (the held
// weapon's animation enables it while the player walks and disables it while the player stands) and
// the held weapon. The bob curves come with the player.
class PlayerCameraAnimation : public Script
{
public:
    Weapons::Weapon* CurrentWeapon() const { return m_currentWeapon.get(); }
    void SetCurrentWeapon(Weapons::Weapon* weapon);

private:
    engine::Ref<Weapons::Weapon> m_currentWeapon;
};

} // namespace Vexmoor
