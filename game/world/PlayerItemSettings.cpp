/*
 * Ties the generic pickup to the player: a pick counts as taken once Excecute returns, whatever
 * its effect.
 */
#include "game/world/PlayerItemSettings.h"

namespace Vexmoor {

bool PlayerItemSettings::OnPick(Player::PlayerHandler& player)
{
    Excecute(player);
    return true;
}

void PlayerItemSettings::OnAfterLoad()
{
    Generic::ItemSettings<Player::PlayerHandler>::OnAfterLoad();
    AddTag(PLAYER_TAG);
}

} // namespace Vexmoor
