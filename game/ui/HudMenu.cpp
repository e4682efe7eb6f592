/*
 * Opens the pause menu that the HUD references, handing it the level from the HUD's open data; the
 * reference comes from the visited field or from SetPauseMenu.
 */
#include "game/ui/HudMenu.h"

#include "game/ui/menus/MenuManager.h"
#include "game/ui/menus/PauseMenu.h"

namespace Vexmoor::UI::Hud {

void HudMenu::OpenPause()
{
    PauseMenu* pause = m_pauseMenu.get();
    if (pause == nullptr) return;
    MenuManager::Push<PauseMenu, PauseMenuData>(pause, PauseMenuData(m_data.currentLevel.get()));
}

void HudMenu::SetPauseMenu(PauseMenu* menu)
{
    m_pauseMenu = menu;
}

void HudMenu::VisitFields(engine::FieldVisitor& visitor)
{
    BaseMenu::VisitFields(visitor);
    engine::Field(visitor, "m_pauseMenu", m_pauseMenu);
}

} // namespace Vexmoor::UI::Hud
