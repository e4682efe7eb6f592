#pragma once

namespace Vexmoor {

// The points of each scoring event of a level run, from remote configuration.
struct ScoreData
{
    int completed = 0;
    int pickCoins = 0;
    int headshot = 0;
    int pickBox = 0;
    int successfull = 0;
    int killSpecial = 0;
    int killNormal = 0;
};

} // namespace Vexmoor
