/*
 * A popup lives from Open, which copies the caller's data, through ToTheFront, which borrows the
 * game status and the cursor, to ToTheBottom, which returns them. The saved values are single
 * fields, so the two calls must alternate: a second ToTheFront in a row would save the popup's own
 * Pause and unlocked cursor as the state to restore. The buttons only play a sound and run the
 * caller's action.
 */
#include "game/ui/menus/PopupMenu.h"

#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "game/core/AudioManager.h"
#include "game/ui/menus/MenuManager.h"

namespace Vexmoor {

namespace {
constexpr const char* BUTTON_FOLDER = "UI";
constexpr const char* BUTTON_SOUND = "Button Volume";

void Show(const engine::Ref<engine::Text>& label, const std::string& text, const engine::Color& color)
{
    if (engine::Text* shown = label.get()) {
        shown->SetText(text);
        shown->SetColor(color);
    }
}

void SetShown(const engine::Ref<engine::Button>& button, bool shown)
{
    if (engine::Button* target = button.get()) target->gameObject()->SetActive(shown);
}
} // namespace

// The function object is built on the first call and lives until the program ends, so the returned
// reference stays valid. Each PopupMenuData copies it as its default back action.
const std::function<void()>& PopupMenuData::PopAction()
{
    static const std::function<void()> pop = [] { MenuManager::Pop(); };
    return pop;
}

void PopupMenu::Open(const PopupMenuData& data)
{
    // A full copy, actions included, so the caller's data may go out of scope once the dialog is
    // open.
    m_data = data;
    if (m_data.pauseGame) engine::Time::SetTimeScale(0.0f);
}

void PopupMenu::ToTheFront()
{
    BaseMenu::ToTheFront();
    // Status and cursor state are read before this method changes them; read later, they would be
    // the popup's own values and ToTheBottom would restore nothing.
    m_gameStatus = Game::Status();
    if (Player::CursorController* cursor = Player::CursorController::Instance()) {
        m_cursorState = cursor->getCursorState();
        cursor->SetCursorState(Player::CursorState::Unlock);
    }
    Show(m_infoText, m_data.text, m_data.colorText);
    Show(m_redButtonText, m_data.redButtonText, m_data.redButtonColorText);
    Show(m_blueButtonText, m_data.blueButtonText, m_data.blueButtonColorText);
    Show(m_okButtonText, m_data.okButtonText, m_data.okButtonColorText);
    // One flag drives all three buttons: true shows red and blue and hides ok, false does the
    // reverse. Each button is set every time because the same dialog may have shown the other form
    // before.
    SetShown(m_redButton, m_data.twoButtonPopUp);
    SetShown(m_blueButton, m_data.twoButtonPopUp);
    SetShown(m_okButton, !m_data.twoButtonPopUp);
    Game::SetStatus(GameStatus::Pause);
}

void PopupMenu::ToTheBottom()
{
    BaseMenu::ToTheBottom();
    if (Player::CursorController* cursor = Player::CursorController::Instance())
        cursor->SetCursorState(m_cursorState);
    Game::SetStatus(m_gameStatus);
}

void PopupMenu::OnBackPress()
{
    if (m_data.pressBackAction) m_data.pressBackAction();
}

// The sound comes first because the action may close the dialog or change the screen. An empty
// action is skipped, since calling an empty std::function throws.
void PopupMenu::Press(const std::function<void()>& action)
{
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(BUTTON_FOLDER, "", BUTTON_SOUND);
    if (action) action();
}

void PopupMenu::OnRedButtonPress()
{
    // The action may replace this dialog's data (a push from it): run a copy.
    const std::function<void()> action = m_data.redButtonAction;
    Press(action);
}

void PopupMenu::OnBlueButtonPress()
{
    const std::function<void()> action = m_data.blueButtonAction;
    Press(action);
}

void PopupMenu::OnOkButtonPress()
{
    const std::function<void()> action = m_data.okButtonAction;
    Press(action);
}

void PopupMenu::VisitFields(engine::FieldVisitor& visitor)
{
    BaseMenu::VisitFields(visitor);
    engine::Field(visitor, "m_infoText", m_infoText);
    engine::Field(visitor, "m_redButtonText", m_redButtonText);
    engine::Field(visitor, "m_blueButtonText", m_blueButtonText);
    engine::Field(visitor, "m_okButtonText", m_okButtonText);
    engine::Field(visitor, "m_redButton", m_redButton);
    engine::Field(visitor, "m_blueButton", m_blueButton);
    engine::Field(visitor, "m_okButton", m_okButton);
}

} // namespace Vexmoor
