/*
 * Each button handler passes its request to ServicesManager, when there is one, or to the menu
 * stack. Deleting the save goes through a confirmation popup whose two actions decide what happens
 * next.
 */
#include "game/ui/menus/ServicesMenu.h"

#include "engine/scene/GameObject.h"
#include "game/core/LanguageKey.h"
#include "game/services/ServicesManager.h"
#include "game/ui/menus/HomeMapMenu.h"
#include "game/ui/menus/MenuManager.h"

namespace Vexmoor {

void ServicesMenu::ToTheFront()
{
    BaseMenu::ToTheFront();
    UpdateMenu();
}

// The states are fixed and do not depend on the service, so the handlers can call this right after
// a request without waiting for its outcome.
void ServicesMenu::UpdateMenu()
{
    if (engine::Button* signOut = m_signOutButton.get()) signOut->gameObject()->SetActive(true);
    if (engine::Button* signIn = m_authenticateButton.get()) signIn->gameObject()->SetActive(false);
}

void ServicesMenu::OnAuthenticate()
{
    if (ServicesManager* services = ServicesManager::Instance()) services->Authenticate();
    UpdateMenu();
}

void ServicesMenu::OnSignOut()
{
    if (ServicesManager* services = ServicesManager::Instance()) services->SignOut();
    UpdateMenu();
}

void ServicesMenu::OnHome()
{
    MenuManager::Pop();
}

// The first action belongs to the confirm label and the second to cancel. Confirming asks for the
// deletion before the home map is pushed, and the map opens even when there is no ServicesManager.
// Cancelling pops the popup and leaves this menu in place. Neither action captures the menu, so
// they do not rely on it still existing.
void ServicesMenu::OnDeleteCloudSave()
{
    ShowPopup(
        m_deleteSaveMessage.get(), m_deleteSaveConfirm.get(), m_deleteSaveCancel.get(),
        [] {
            if (ServicesManager* services = ServicesManager::Instance()) services->DeleteSave();
            MenuManager::Push<HomeMapMenu>(engine::LoadSceneMode::Single);
        },
        [] { MenuManager::Pop(); }, false);
}

void ServicesMenu::VisitFields(engine::FieldVisitor& visitor)
{
    BaseMenu::VisitFields(visitor);
    engine::Field(visitor, "m_authenticateButton", m_authenticateButton);
    engine::Field(visitor, "m_signOutButton", m_signOutButton);
    engine::Field(visitor, "m_deleteSaveMessage", m_deleteSaveMessage);
    engine::Field(visitor, "m_deleteSaveConfirm", m_deleteSaveConfirm);
    engine::Field(visitor, "m_deleteSaveCancel", m_deleteSaveCancel);
}

} // namespace Vexmoor
