#include "game/level/Scoreboard.h"

#include <algorithm>

namespace Vexmoor {

void Scoreboard::AddShot(bool isSuccesfull)
{
    ++m_stats.shots;
    if (isSuccesfull) ++m_stats.succesfulshots;
}

void Scoreboard::AddCoins(int count)
{
    m_stats.coins += std::max(count, 0);
}

} // namespace Vexmoor
