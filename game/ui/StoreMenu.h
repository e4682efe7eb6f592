#pragma once

#include <functional>

#include "game/ui/menus/BaseMenu.h"
#include "game/ui/menus/IMenuData.h"

namespace Vexmoor {

// The open data of the coin store: what its play and back buttons do; both default to one shared
// action that pushes the home map as a single scene.
class StoreMenuData : public IMenuData
{
public:
    static const std::function<void()>& HomeAction();

    std::function<void()> onPlay = HomeAction();
    std::function<void()> onBack = HomeAction();
};

// The coin store (scene "Store"). Only what the menu stack and its openers need is declared here: it
// keeps its open data and the back key runs its back action; the store itself (tabs, pages and
// purchases) comes with the store's own issue.
class StoreMenu : public Menu<StoreMenuData>
{
public:
    void Open(const StoreMenuData& data) override { m_menuData = data; }
    void OnBackPress() override
    {
        if (m_menuData.onBack) m_menuData.onBack();
    }
    const StoreMenuData& menuData() const { return m_menuData; }

private:
    StoreMenuData m_menuData;
};

} // namespace Vexmoor
