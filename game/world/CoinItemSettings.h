#pragma once

#include "game/core/MinMax.h"
#include "game/world/PlayerItemSettings.h"

namespace Vexmoor {

// Coins: a whole number drawn from m_coins (both ends included), added to the level's coins.
class CoinItemSettings final : public PlayerItemSettings
{
public:
    CoinItemSettings();

    void Excecute(Player::PlayerHandler& player) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    MinMax m_coins{10.0f, 30.0f};
};

} // namespace Vexmoor
