#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/Game.h"
#include "game/player/CursorController.h"
#include "game/ui/menus/BaseMenu.h"
#include "game/ui/menus/PopupMenuData.h"

namespace Vexmoor {

// The one confirmation dialog of the game (scene "Popup"), pushed over whatever is open: a message and
// either a red and a blue button or an ok button alone, with the texts, colours and actions of its
// open data. It never closes itself: the actions callers give end with a pop or with a push that
// replaces the screen.
//
// Open with pauseGame stops game time (the dialog never restarts it: the caller's actions do). At the
// front it saves the game status and the cursor's state, frees the cursor, shows the data and sets the
// status to Pause; at the bottom (closed, or covered by another menu) it gives both back. The back key
// runs the data's back action (by default it pops the dialog). Each button plays "Button Volume" (folder
// "UI"), then runs its action when it has one.
class PopupMenu : public Menu<PopupMenuData>
{
public:
    void Open(const PopupMenuData& data) override;
    void ToTheFront() override;
    void ToTheBottom() override;
    void OnBackPress() override;

    void OnRedButtonPress();
    void OnBlueButtonPress();
    void OnOkButtonPress();

    const PopupMenuData& data() const { return m_data; }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    static void Press(const std::function<void()>& action);

    engine::Ref<engine::Text> m_infoText;
    engine::Ref<engine::Text> m_redButtonText;
    engine::Ref<engine::Text> m_blueButtonText;
    engine::Ref<engine::Text> m_okButtonText;
    engine::Ref<engine::Button> m_redButton;
    engine::Ref<engine::Button> m_blueButton;
    engine::Ref<engine::Button> m_okButton;
    PopupMenuData m_data;
    GameStatus m_gameStatus = GameStatus::Menu;
    Player::CursorState m_cursorState = Player::CursorState::Unlock;
};

} // namespace Vexmoor
