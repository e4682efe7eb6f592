#pragma once

#include "game/world/PlayerItemSettings.h"

namespace Vexmoor {

// A thrown knife lying in the world: gives the player's knife one throwing knife back; a player without
// the knife takes it and gets nothing.
class KnifeItemSettings final : public PlayerItemSettings
{
public:
    KnifeItemSettings();

    void Excecute(Player::PlayerHandler& player) override;
};

} // namespace Vexmoor
