/*
 * Supplies the default action behind the store's play and back buttons.
 */
#include "game/ui/StoreMenu.h"

#include "game/ui/menus/HomeMapMenu.h"
#include "game/ui/menus/MenuManager.h"

namespace Vexmoor {

const std::function<void()>& StoreMenuData::HomeAction()
{
    // Built on the first call and kept afterwards, so the returned reference stays valid.
    static const std::function<void()> home = [] {
        MenuManager::Push<HomeMapMenu>(engine::LoadSceneMode::Single);
    };
    return home;
}

} // namespace Vexmoor
