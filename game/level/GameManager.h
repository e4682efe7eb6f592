#pragma once

#include "game/core/Singleton.h"
#include "game/data/GameDifficultyStats.h"

namespace Vexmoor {

// The level director. Only what the enemy code reads of it is declared here; the level director
// itself is built with the level flow.
class GameManager : public Singleton<GameManager>
{
public:
    // The health, experience, damage and money multipliers of the current difficulty.
    virtual GameDifficultyStats GetDifficultyStats() const = 0;
};

} // namespace Vexmoor
