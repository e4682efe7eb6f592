/*
 * Runs a speech bubble through typing, resting and exiting. Draw prepares the line and starts one
 * of two timers; the typing timer reveals characters and then hands over to the delay timer, whose
 * end triggers the exit. OnFrame advances both timers and watches the animator's state tags, so
 * the bubble progresses only while it receives frames. Both ways of finishing meet in Complete,
 * which raises the event.
 */
#include "game/ui/hud/DialogueController.h"

#include <algorithm>

#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "game/core/AudioManager.h"
#include "game/core/LanguageKey.h"
#include "game/core/LanguageManager.h"

namespace Vexmoor {

const std::int32_t DialogueController::IDLE_TAG = engine::Animator::StringToHash("IDLE");
const std::int32_t DialogueController::EXIT_TAG = engine::Animator::StringToHash("EXIT");
const std::int32_t DialogueController::EXIT_TRIGGER = engine::Animator::StringToHash("exit");

// The one-second durations are only initial values; Draw sets the real duration before either
// timer is started.
DialogueController::DialogueController()
    : m_textTimer(1.0f, true, [this]() { OnTextTimer(); }),
      m_delayTimer(1.0f, false, [this]() { OnDelayElapsed(); })
{
}

void DialogueController::Draw(engine::Sprite* icon, LanguageKey* text, float speed, float delay)
{
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    m_delayTimer.duration = delay;
    m_isCompleted = false;
    if (engine::Text* label = m_text.get()) label->SetEnabled(true);
    if (engine::Image* background = m_textBackground.get()) background->SetEnabled(true);
    // A text that yields no translation is drawn as an empty line, so the sequence still runs to
    // its end.
    const std::string_view line = LanguageManager::GetText(text).value_or(std::string_view());
    if (m_isTextAnimated) {
        // A new line can arrive while the previous one rests; without this stop the old rest would
        // run on during typing and trigger the exit early.
        m_delayTimer.Stop();
        // A speed of 30 gives about 0.033 seconds per character; zero or a negative speed is
        // raised to 0.01, giving 100 seconds instead of a division by zero.
        m_textTimer.duration = 1.0f / std::max(MIN_SPEED, speed);
        m_index = 0;
        m_textTimer.Start();
        m_richText.Parse(line);
        if (engine::Text* label = m_text.get()) label->SetText(m_richText.GetString(0));
        // The flag keeps the loop from being requested again when Draw interrupts a line that is
        // still typing.
        if (!m_typingSound)
            if (AudioManager* audio = AudioManager::Instance()) {
                audio->GenericLoopSoundSet(TYPING_SOUND);
                m_typingSound = true;
            }
    } else {
        m_delayTimer.Start();
        if (engine::Text* label = m_text.get()) label->SetText(line);
    }
    if (engine::Image* image = m_icon.get()) image->SetOverrideSprite(icon);
    if (engine::Animator* animator = m_animator.get()) animator->Rebind();
}

void DialogueController::HideText()
{
    if (engine::Text* label = m_text.get()) label->SetEnabled(false);
    if (engine::Image* background = m_textBackground.get()) background->SetEnabled(false);
}

void DialogueController::OnTextTimer()
{
    ++m_index;
    if (engine::Text* label = m_text.get()) label->SetText(m_richText.GetString(m_index));
    // With five characters, ticks one to four return here and the fifth goes on to the rest; an
    // empty line finishes on its first tick.
    if (m_index < m_richText.GetLenght()) return;
    StopTypingSound();
    m_textTimer.Stop();
    m_delayTimer.Start();
}

void DialogueController::OnDelayElapsed()
{
    if (engine::Animator* animator = m_animator.get()) {
        // The trigger only begins the exit; OnFrame completes the line later, once the exit state
        // has played far enough.
        animator->SetTrigger(EXIT_TRIGGER);
        return;
    }
    Complete();
}

void DialogueController::Complete()
{
    if (m_isCompleted) return;
    // Set before the event is raised, so a listener may call Draw for the next line and its reset
    // of this flag is kept. It also stops OnFrame, which calls here on each frame late in the exit
    // state, from raising the event again.
    m_isCompleted = true;
    OnCompleted.Invoke();
}

void DialogueController::OnFrame()
{
    const float deltaTime = engine::Time::unscaledDeltaTime();
    m_textTimer.Update(deltaTime);
    const engine::Animator* animator = m_animator.get();
    if (animator == nullptr) {
        m_delayTimer.Update(deltaTime);
        return;
    }
    const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    if (state.tagHash == IDLE_TAG) m_delayTimer.Update(deltaTime);
    if (state.tagHash == EXIT_TAG && state.normalizedTime > EXIT_COMPLETE) Complete();
}

void DialogueController::StopTypingSound()
{
    if (!m_typingSound) return;
    m_typingSound = false;
    if (AudioManager* audio = AudioManager::Instance()) audio->GenericLoopSoundStop(TYPING_SOUND);
}

void DialogueController::OnActivate()
{
    Script::OnActivate();
    if (engine::Animator* animator = m_animator.get()) {
        animator->SetEnabled(false);
        animator->SetEnabled(true);
    }
}

void DialogueController::OnDeactivate()
{
    if (engine::Text* label = m_text.get()) label->SetText("");
    m_index = 0;
    m_textTimer.Stop();
    m_delayTimer.Stop();
    // The loop belongs to the audio manager and would otherwise play on after the bubble is gone.
    StopTypingSound();
    Script::OnDeactivate();
}

void DialogueController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_text", m_text);
    engine::Field(visitor, "m_textBackground", m_textBackground);
    engine::Field(visitor, "m_icon", m_icon);
    engine::Field(visitor, "m_isTextAnimated", m_isTextAnimated);
    engine::Field(visitor, "m_animator", m_animator);
}

} // namespace Vexmoor
