#pragma once

#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/level/LevelAction.h"
#include "game/player/PlayerControls.h"

namespace Vexmoor::Weapons {
class WeaponSettings;
}

namespace Vexmoor {

class Scoreboard;

// The item drops of a level, as the enemies read them.
struct LevelSettingsDrops
{
    static constexpr float DEFAULT_PROBAVILITY = 60.0f;

    // Percent: a dying enemy drops when a roll of 0 to 99 does not exceed it.
    float probavility = DEFAULT_PROBAVILITY;

    void VisitFields(engine::FieldVisitor& visitor);
};

// One level: its script of steps, the factors it applies, its weapons, ammunition rule, scoreboard and
// drops, the input channels it takes from the player. Only the fields that the enemy code, the weapons
// and the player read are declared here; the level itself is built with the level flow.
class LevelSettings : public engine::ScriptableAsset
{
public:
    // Multiplies the health of every enemy spawned in the level.
    float healthMultiplier = 1.0f;
    // The level script, executed in array order.
    std::vector<LevelAction> actions;
    // The weapons usable in the level; the first is equipped at game start when the list is not empty.
    std::vector<engine::Ref<Weapons::WeaponSettings>> weapons;
    // No saved ammunition is spent while the level runs.
    bool unlimitedAmmo = false;
    // The running level's statistics (may be unset).
    engine::Ref<Scoreboard> scoreboard;
    LevelSettingsDrops drops;
    // The player's input channels cleared at every game start of the level; Move in it hides the stick.
    PlayerControls disableControlls = PlayerControls::None;

    void VisitFields(engine::FieldVisitor& visitor) override;
};

} // namespace Vexmoor
