/*
 * Pays the player a random number of coins, drawn anew at each pickup, from a range stored with
 * the item's other fields.
 */
#include "game/world/CoinItemSettings.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

CoinItemSettings::CoinItemSettings() = default;

void CoinItemSettings::Excecute(Player::PlayerHandler& player)
{
    player.AddMoney(m_coins.RandomInt());
}

void CoinItemSettings::VisitFields(engine::FieldVisitor& visitor)
{
    PlayerItemSettings::VisitFields(visitor);
    engine::Field(visitor, "m_coins", m_coins);
}

} // namespace Vexmoor
