#include "game/level/Scoreboard.h"

namespace Vexmoor {

void Scoreboard::AddShot(bool isSuccesfull)
{
    ++m_stats.shots;
    if (isSuccesfull) ++m_stats.succesfulshots;
}

} // namespace Vexmoor
