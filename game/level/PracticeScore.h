#pragma once

#include "engine/math/Vector3.h"

namespace Vexmoor {

class Scoreboard;

// What the practice targets, the zombie board and the grenade pipes score: points on the running
// level's scoreboard (nothing without a level or a scoreboard) and the damage number "+<points>"
// flying from where they were scored (nothing without the feedback texts). Main thread only.
class PracticeScore
{
public:
    PracticeScore() = delete;

    // The running level's scoreboard; null when there is none.
    static Scoreboard* CurrentScoreboard();
    static void AddPoints(int points);
    static void AddSpecialPoints(int points);
    // "+<points>" from the position along the direction, with the flying fade-in (no allocation).
    static void ShowPoints(const engine::Vector3& position, const engine::Vector3& direction, int points);
};

} // namespace Vexmoor
