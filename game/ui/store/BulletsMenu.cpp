/*
 * Closes the bullets window by popping the menu stack.
 */
#include "game/ui/store/BulletsMenu.h"

#include "game/ui/menus/MenuManager.h"

namespace Vexmoor {

void BulletsMenu::OnClose()
{
    MenuManager::Pop();
}

} // namespace Vexmoor
