/*
 * A talk advances by events: SetDialogue draws a line on one bubble, that bubble's OnCompleted
 * calls OnCompletedDialogue, and this either draws the next line or raises the controller's own
 * OnCompleted. m_currentDialogue holds the position, and m_currentTalk supplies the kind of talk
 * that decides how the silent side is treated. Both bubbles share one handler, so it does not
 * matter which side finished.
 */
#include "game/ui/menus/TalkController.h"

#include "engine/scene/GameObject.h"
#include "game/core/LanguageKey.h"
#include "game/ui/hud/DialogueController.h"

namespace Vexmoor {

void TalkController::OnCreate()
{
    Script::OnCreate();
    Subscribe();
}

void TalkController::OnDestroyed()
{
    Unsubscribe();
    Script::OnDestroyed();
}

// Can be called again at any time: the old handlers are removed first, so no bubble calls
// OnCompletedDialogue twice for one line, which would skip the line after it. The subscribed pair
// records which bubbles to detach from once the controllers are replaced.
void TalkController::Subscribe()
{
    Unsubscribe();
    m_subscribedLeft = m_leftController;
    m_subscribedRight = m_rigtController;
    if (DialogueController* left = m_subscribedLeft.get())
        left->OnCompleted.Add(this, &TalkController::OnCompletedDialogue);
    if (DialogueController* right = m_subscribedRight.get())
        right->OnCompleted.Add(this, &TalkController::OnCompletedDialogue);
}

void TalkController::Unsubscribe()
{
    if (DialogueController* left = m_subscribedLeft.get())
        left->OnCompleted.Remove(this, &TalkController::OnCompletedDialogue);
    if (DialogueController* right = m_subscribedRight.get())
        right->OnCompleted.Remove(this, &TalkController::OnCompletedDialogue);
    m_subscribedLeft = nullptr;
    m_subscribedRight = nullptr;
}

void TalkController::SetControllers(DialogueController* left, DialogueController* right)
{
    m_leftController = left;
    m_rigtController = right;
    Subscribe();
}

// Both bubbles start switched off, so nothing is shown until a line is drawn.
void TalkController::OnActivate()
{
    Script::OnActivate();
    if (DialogueController* left = m_leftController.get()) left->gameObject()->SetActive(false);
    if (DialogueController* right = m_rigtController.get()) right->gameObject()->SetActive(false);
}

// The talk is stored before its first line is drawn because SetDialogue reads the talk's type. If
// there is no line to play, OnCompleted is raised inside this call, so listeners must be attached
// before StartTalk.
void TalkController::StartTalk(Talk* talk)
{
    m_currentTalk = talk;
    m_currentDialogue = BeginTalk(talk, m_background.get(), "TalkController");
    if (!m_currentDialogue) {
        OnCompleted.Invoke();
        return;
    }
    SetDialogue(*m_currentDialogue);
}

void TalkController::ForceShowDialogue(TalkType type, engine::Sprite* icon, LanguageKey* text, float speed,
                                       float delay, bool isRightDirection, std::function<void()> onComplete)
{
    // With no current line, OnCompletedDialogue finds no next one and raises OnCompleted after
    // this single line. This also abandons the position in a talk that was running.
    m_currentDialogue = nullptr;
    SetDialogue(type, icon, text, speed, delay, isRightDirection);
    if (onComplete) OnCompleteDialogue.Add(std::move(onComplete));
}

// Falls back to the Home kind when there is no current talk, which means the other side only loses
// its text.
void TalkController::SetDialogue(const Dialogue& dialogue)
{
    const Talk* talk = m_currentTalk.get();
    SetDialogue(talk != nullptr ? talk->type : TalkType::Home, dialogue.icon.get(), dialogue.text.get(),
                dialogue.speed, dialogue.delay, dialogue.isRightDirection);
}

void TalkController::SetDialogue(TalkType type, engine::Sprite* icon, LanguageKey* text, float speed,
                                 float delay, bool isRightDirection)
{
    DialogueController* speaker = isRightDirection ? m_rigtController.get() : m_leftController.get();
    DialogueController* listener = isRightDirection ? m_leftController.get() : m_rigtController.get();
    if (speaker != nullptr) speaker->Draw(icon, text, speed, delay);
    // With only one bubble wired there is no other side to quiet.
    if (listener == nullptr) return;
    if (type == TalkType::Full)
        listener->gameObject()->SetActive(false);
    else
        listener->HideText();
}

// Moves on before raising OnCompleteDialogue, so its subscribers already see the next line in
// currentDialogue(). For a line A that names B, and B that names none: the end of A makes B
// current and draws it; the end of B leaves null and raises OnCompleted.
void TalkController::OnCompletedDialogue()
{
    if (const Dialogue* current = m_currentDialogue.get()) m_currentDialogue = current->next;
    OnCompleteDialogue.Invoke();
    // Callbacks are for one line only; without the clearing, one given to ForceShowDialogue would
    // run again at the end of later lines.
    OnCompleteDialogue.Clear();
    if (const Dialogue* current = m_currentDialogue.get())
        SetDialogue(*current);
    else
        OnCompleted.Invoke();
}

void TalkController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_leftController", m_leftController);
    engine::Field(visitor, "m_rigtController", m_rigtController);
    engine::Field(visitor, "m_background", m_background);
}

} // namespace Vexmoor
