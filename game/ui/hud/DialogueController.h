#pragma once

#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Script.h"
#include "game/core/Timer.h"
#include "game/ui/hud/RichText.h"

namespace engine {
class Sprite;
}

namespace Vexmoor {

class LanguageKey;

// A speech bubble that types one line, rests and exits (the talk player drives one on each side).
// Drawn animated, the line's text (in the current language) appears one visible character per
// 1 / max(0.01, speed) seconds of unscaled time, its markup kept whole (RichText), with the looping
// "event:/Sounds/UI/Typing Sound" while it types; drawn at once, it shows whole. Then it rests for its
// delay, counted only while the animator's current state carries the tag "IDLE" (always without an
// animator), and exits: with an animator the trigger "exit" plays the exit, and OnCompleted is raised
// once its state (tag "EXIT") is past 0.6 of its length; without one OnCompleted is raised at once.
// OnCompleted is raised once per Draw. Deactivating the bubble empties it and stops its timers and the
// typing sound.
class DialogueController : public Script
{
public:
    static const std::int32_t IDLE_TAG;
    static const std::int32_t EXIT_TAG;
    static const std::int32_t EXIT_TRIGGER;
    static constexpr const char* TYPING_SOUND = "event:/Sounds/UI/Typing Sound";
    // The slowest typing speed, characters per second.
    static constexpr float MIN_SPEED = 0.01f;
    // The share of the exit state after which the line counts as shown.
    static constexpr float EXIT_COMPLETE = 0.6f;

    DialogueController();

    // Shows one line: the speaker's icon, the text typed at `speed` characters per second, resting
    // `delay` seconds once typed. Activates the bubble when it is inactive.
    virtual void Draw(engine::Sprite* icon, LanguageKey* text, float speed, float delay);
    // Hides the text and its background.
    virtual void HideText();

    // The characters shown and whether the line has completed.
    int shownCharacters() const { return m_index; }
    bool isCompleted() const { return m_isCompleted; }
    bool isTyping() const { return m_textTimer.IsActive(); }
    engine::Text* text() const { return m_text.get(); }

    // The line has been shown, has rested and has exited.
    engine::Event<> OnCompleted;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;

private:
    void OnTextTimer();
    void OnDelayElapsed();
    void Complete();
    void StopTypingSound();

    engine::Ref<engine::Text> m_text;
    engine::Ref<engine::Image> m_textBackground;
    engine::Ref<engine::Image> m_icon;
    bool m_isTextAnimated = true;
    engine::Ref<engine::Animator> m_animator;
    RichText m_richText;
    Timer m_textTimer;
    Timer m_delayTimer;
    int m_index = 0;
    bool m_isCompleted = false;
    bool m_typingSound = false;
};

} // namespace Vexmoor
