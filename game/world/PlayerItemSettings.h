#pragma once

#include "game/player/PlayerHandler.h"
#include "game/world/ItemSettings.h"

namespace Vexmoor {

// A pickup the player takes: the asset accepts the tag "Player" once it is loaded, and taking it executes
// the kind's effect on the player.
class PlayerItemSettings : public Generic::ItemSettings<Player::PlayerHandler>
{
public:
    static constexpr const char* PLAYER_TAG = "Player";

    using Generic::ItemSettings<Player::PlayerHandler>::OnPick;
    // Excecute(player), then true.
    bool OnPick(Player::PlayerHandler& player) override;
    // The kind's effect.
    virtual void Excecute(Player::PlayerHandler& player) = 0;

    // Accepts "Player" (assets made in code call it too).
    void OnAfterLoad() override;

protected:
    PlayerItemSettings() = default;
};

} // namespace Vexmoor
