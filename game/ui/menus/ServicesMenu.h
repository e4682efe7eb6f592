#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/menus/BaseMenu.h"

namespace Vexmoor {

class LanguageKey;

// The account screen (scene "Services"), pushed over the home map: signs the player in to or out of
// the games service and, after a confirmation, has the saved game deleted and the home map reopened.
// It always shows the sign-out button and hides the sign-in one, signed in or not.
class ServicesMenu : public Menu<>
{
public:
    void Open() override {}
    void ToTheFront() override;
    void UpdateMenu();

    void OnHome();
    void OnDeleteCloudSave();
    void OnAuthenticate();
    void OnSignOut();

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<engine::Button> m_authenticateButton;
    engine::Ref<engine::Button> m_signOutButton;
    engine::Ref<LanguageKey> m_deleteSaveMessage;
    engine::Ref<LanguageKey> m_deleteSaveConfirm;
    engine::Ref<LanguageKey> m_deleteSaveCancel;
};

} // namespace Vexmoor
