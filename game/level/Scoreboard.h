#pragma once

#include "engine/content/ScriptableAsset.h"

namespace Vexmoor {

// The running level's statistics, a settings asset per level. Only the shot count that the weapons
// feed and the coins and ammunition boxes that the player picks up are declared here; kills and the
// score rows come with the level flow.
class Scoreboard : public engine::ScriptableAsset
{
public:
    // The running statistics, all zero when made and after Reset.
    struct Stats
    {
        int shots = 0;
        int succesfulshots = 0;
        int coins = 0;
        int ammoBox = 0;
    };

    // A fresh all-zero record.
    void Reset() { m_stats = Stats(); }
    // One more shot and, when it hit, one more successful shot.
    void AddShot(bool isSuccesfull);
    // Adds the coins; a negative count adds nothing.
    void AddCoins(int count);
    // One more picked-up ammunition box.
    void AddBox() { ++m_stats.ammoBox; }

    const Stats& stats() const { return m_stats; }

private:
    Stats m_stats;
};

} // namespace Vexmoor
