#pragma once

#include <cstdint>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Script.h"
#include "game/core/Timer.h"

namespace Vexmoor {
class Dialogue;
class Talk;
} // namespace Vexmoor

namespace Vexmoor::UI::Hud {

// The HUD's full-screen conversation between two speakers (a Talk of type Full): one line at a time,
// following each line's next, on the side its speaker stands. The animator on the same object plays
// the bubbles: "start-right" or "start-left" opens the first line, "exit-dialogue" closes a line before
// the next (with "go-to-other-character" when the next speaker stands on the other side). A line's text
// is filled in once its bubble has opened (state tag "OPEN") and its delay counts, in unscaled time,
// only while the animation rests (tag "IDLE"). Without an animator the text is filled in at once and
// the delay always counts. OnCompleted is raised once the last line has rested for its delay.
class HudFullscreenDialogue final : public Script
{
public:
    static const std::int32_t EXIT_DIALOGUE_TRIGGER;
    static const std::int32_t GO_TO_OTHER_CHARACTER_TRIGGER;
    static const std::int32_t START_RIGHT_TRIGGER;
    static const std::int32_t START_LEFT_TRIGGER;
    static const std::int32_t IDLE_TAG;
    static const std::int32_t OPEN_TAG;
    static constexpr float DEFAULT_DELAY = 5.0f;

    HudFullscreenDialogue();

    // Plays the talk from its first line (a talk without lines completes at once, with an error).
    void StartTalk(Talk* talk);
    void SetDialogue(Dialogue* dialogue, bool enableAnimation);
    // The line after the current one, or the end of the talk.
    void NextDialogue();

    Dialogue* currentDialogue() const { return m_currentDialogue.get(); }
    engine::Text* leftText() const { return m_leftText.get(); }
    engine::Text* rightText() const { return m_rightText.get(); }

    engine::Event<> OnCompleted;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void FillPendingText();

    engine::Ref<engine::Image> m_leftIcon;
    engine::Ref<engine::Image> m_rightIcon;
    engine::Ref<engine::Image> m_background;
    engine::Ref<engine::Text> m_leftText;
    engine::Ref<engine::Text> m_rightText;
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<Talk> m_currentTalk;
    engine::Ref<Dialogue> m_currentDialogue;
    Timer m_delayTimer;
    engine::Ref<engine::Text> m_currenText;
    std::string m_text;
};

} // namespace Vexmoor::UI::Hud
