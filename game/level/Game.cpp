/*
 * Stores a changed game status and then notifies its listeners.
 */
#include "game/level/Game.h"

namespace Vexmoor {

void Game::SetStatus(GameStatus status)
{
    if (status == s_status) return;
    s_status = status;
    OnChangeStatus.Invoke(status);
}

} // namespace Vexmoor
