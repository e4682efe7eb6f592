/*
 * Plays a talk as a chain of lines: each line starts one delay timer, whose callback steps to the
 * next line until none is left and the completion event is raised. Setting a line only stores its
 * text and the label it is meant for. The frame update writes the text later and advances the
 * timer, both as the animator's state allows.
 */
#include "game/ui/hud/HudFullscreenDialogue.h"

#include "engine/runtime/Time.h"
#include "game/core/LanguageKey.h"
#include "game/core/LanguageManager.h"
#include "game/ui/hud/Dialogue.h"
#include "game/ui/menus/Talk.h"

namespace Vexmoor::UI::Hud {

const std::int32_t HudFullscreenDialogue::EXIT_DIALOGUE_TRIGGER =
    engine::Animator::StringToHash("exit-dialogue");
const std::int32_t HudFullscreenDialogue::GO_TO_OTHER_CHARACTER_TRIGGER =
    engine::Animator::StringToHash("go-to-other-character");
const std::int32_t HudFullscreenDialogue::START_RIGHT_TRIGGER = engine::Animator::StringToHash("start-right");
const std::int32_t HudFullscreenDialogue::START_LEFT_TRIGGER = engine::Animator::StringToHash("start-left");
const std::int32_t HudFullscreenDialogue::IDLE_TAG = engine::Animator::StringToHash("IDLE");
const std::int32_t HudFullscreenDialogue::OPEN_TAG = engine::Animator::StringToHash("OPEN");

HudFullscreenDialogue::HudFullscreenDialogue()
    : m_delayTimer(DEFAULT_DELAY, false, [this]() { NextDialogue(); })
{
}

void HudFullscreenDialogue::OnCreate()
{
    Script::OnCreate();
    m_animator = GetComponent<engine::Animator>();
}

void HudFullscreenDialogue::StartTalk(Talk* talk)
{
    m_currentTalk = talk;
    Dialogue* first = BeginTalk(talk, m_background.get(), "HudFullscreenDialogue");
    if (first == nullptr) {
        OnCompleted.Invoke();
        return;
    }
    m_currentDialogue = first;
    // The first line opens with its side's own trigger, so SetDialogue is called without
    // animation; otherwise the exit trigger would be set too, with no earlier line to close.
    if (engine::Animator* animator = m_animator.get())
        animator->SetTrigger(first->isRightDirection ? START_RIGHT_TRIGGER : START_LEFT_TRIGGER);
    SetDialogue(first, false);
}

void HudFullscreenDialogue::SetDialogue(Dialogue* dialogue, bool enableAnimation)
{
    if (dialogue == nullptr) return;
    const bool right = dialogue->isRightDirection;
    m_currenText = right ? m_rightText : m_leftText;
    // When no text is found the string becomes empty, so the label is cleared and does not keep
    // the previous line's words.
    m_text.assign(LanguageManager::GetText(dialogue->text.get()).value_or(std::string_view()));
    if (engine::Image* icon = (right ? m_rightIcon : m_leftIcon).get()) icon->SetSprite(dialogue->icon.get());
    if (enableAnimation)
        if (engine::Animator* animator = m_animator.get()) {
            animator->SetTrigger(EXIT_DIALOGUE_TRIGGER);
            if (const Dialogue* prev = dialogue->prev.get();
                prev != nullptr && prev->isRightDirection != right)
                animator->SetTrigger(GO_TO_OTHER_CHARACTER_TRIGGER);
        }
    // The duration must be set before the start, as it still holds the previous line's delay.
    m_delayTimer.duration = dialogue->delay;
    m_delayTimer.Start();
}

void HudFullscreenDialogue::NextDialogue()
{
    const Dialogue* current = m_currentDialogue.get();
    // A current line that is gone counts as the last one, so the talk completes and does not hang.
    m_currentDialogue = current != nullptr ? current->next.get() : nullptr;
    if (Dialogue* next = m_currentDialogue.get()) {
        SetDialogue(next, true);
        return;
    }
    OnCompleted.Invoke();
}

void HudFullscreenDialogue::FillPendingText()
{
    if (engine::Text* pending = m_currenText.get()) pending->SetText(m_text);
    // Emptying the reference makes the fill happen once per line, though the open state can last
    // many frames.
    m_currenText = nullptr;
}

void HudFullscreenDialogue::OnFrame()
{
    const engine::Animator* animator = m_animator.get();
    if (animator == nullptr) {
        FillPendingText();
        m_delayTimer.Update(engine::Time::unscaledDeltaTime());
        return;
    }
    const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    if (state.tagHash == IDLE_TAG) m_delayTimer.Update(engine::Time::unscaledDeltaTime());
    if (state.tagHash == OPEN_TAG && m_currenText) FillPendingText();
}

void HudFullscreenDialogue::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_leftIcon", m_leftIcon);
    engine::Field(visitor, "m_rightIcon", m_rightIcon);
    engine::Field(visitor, "m_background", m_background);
    engine::Field(visitor, "m_leftText", m_leftText);
    engine::Field(visitor, "m_rightText", m_rightText);
}

} // namespace Vexmoor::UI::Hud
