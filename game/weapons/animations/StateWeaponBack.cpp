/*
 * Passes the exit from an animator state on to the player handler, which switches weapons, and
 * does nothing while no player handler exists.
 */
#include "game/weapons/animations/StateWeaponBack.h"

#include "game/player/PlayerHandler.h"

namespace Vexmoor::Weapons::Animations {

void StateWeaponBack::OnStateExit(engine::Animator& /*animator*/,
                                  const engine::AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/)
{
    if (Player::PlayerHandler* player = Player::PlayerHandler::Instance()) player->RestorePrevWeapon();
}

} // namespace Vexmoor::Weapons::Animations
