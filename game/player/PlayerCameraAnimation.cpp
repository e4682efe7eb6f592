#include "game/player/PlayerCameraAnimation.h"

#include "game/weapons/Weapon.h"

namespace Vexmoor {

void PlayerCameraAnimation::SetCurrentWeapon(Weapons::Weapon* weapon)
{
    m_currentWeapon = weapon;
}

} // namespace Vexmoor
