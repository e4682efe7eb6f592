/*
 * Two independent buttons that delay their click until an animation has played. UIButton only
 * collects flags: OnPointerClick sets one, UIButtonAnimatorState sets the other through
 * CompleteAnimation, and OnLateFrame raises the event once both are set. UIButtonSpriteAnimation
 * needs no animator: pointer handlers start, release or cancel a press, and OnFrame advances the
 * sprites and raises the click itself.
 */
#include "game/ui/widgets/UIButton.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/runtime/Time.h"

namespace Vexmoor {

void UIButton::OnActivate()
{
    m_colpletedAnimation = false;
    m_clickPress = false;
}

void UIButton::OnPointerClick(engine::PointerEventData& /*eventData*/)
{
    m_clickPress = true;
}

void UIButton::OnLateFrame()
{
    if (!m_colpletedAnimation || !m_clickPress) return;
    // Both flags are cleared before the event, so a click or completion that arrives while
    // listeners run is kept for a later frame.
    m_colpletedAnimation = false;
    m_clickPress = false;
    m_onClick.Invoke();
}

void UIButton::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_onClick", m_onClick);
}

void UIButtonAnimatorState::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int)
{
    if (!m_button) m_button = animator.GetComponent<UIButton>();
    m_execute = false;
}

void UIButtonAnimatorState::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int)
{
    // m_execute lets one exit through per entry, so a repeated exit cannot latch a second
    // completion.
    if (m_execute) return;
    if (UIButton* button = m_button.get()) button->CompleteAnimation();
    m_execute = true;
}

void UIButtonSpriteAnimation::OnActivate()
{
    m_state = State::None;
    if (engine::Image* image = m_target.get()) image->SetOverrideSprite(nullptr);
    m_isCompleted = false;
}

void UIButtonSpriteAnimation::Normal()
{
    m_isDown = false;
    m_isCompleted = false;
    m_time = 0.0f;
    m_state = State::None;
    if (engine::Image* image = m_target.get()) image->SetOverrideSprite(nullptr);
}

void UIButtonSpriteAnimation::OnPointerDown(engine::PointerEventData& /*eventData*/)
{
    // A second press while held is ignored, but one after an early release restarts the frames
    // from 0.
    if (!isActiveAndEnabled() || m_isDown) return;
    m_isDown = true;
    m_isCompleted = false;
    m_time = 0.0f;
    m_state = State::Animation;
}

void UIButtonSpriteAnimation::OnPointerUp(engine::PointerEventData& /*eventData*/)
{
    if (!isActiveAndEnabled()) return;
    m_isDown = false;
}

void UIButtonSpriteAnimation::OnPointerExit(engine::PointerEventData& /*eventData*/)
{
    if (!isActiveAndEnabled() || !m_isDown) return;
    Normal();
}

void UIButtonSpriteAnimation::OnFrame()
{
    if (m_state != State::Animation) return;
    m_time += m_speed * engine::Time::unscaledDeltaTime();
    const int count = static_cast<int>(m_animation.size());
    if (count > 0) {
        // m_time counts frames, not seconds: with 3 sprites at speed 2.5, 1 second gives 2.5 and
        // shows index 2. The clamp holds the last sprite until completion, past 3.
        const int frame = std::clamp(static_cast<int>(std::floor(m_time)), 0, count - 1);
        if (engine::Image* image = m_target.get())
            image->SetOverrideSprite(m_animation[static_cast<std::size_t>(frame)].get());
    }
    m_isCompleted = m_time > static_cast<float>(count);
    // A finger still down holds the finished animation here, and the click follows in the first
    // frame after release.
    if (m_isCompleted && !m_isDown) {
        m_onClick.Invoke();
        Normal();
    }
}

void UIButtonSpriteAnimation::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_target", m_target);
    engine::Field(visitor, "m_speed", m_speed);
    engine::Field(visitor, "m_animation", m_animation);
    engine::Field(visitor, "m_onClick", m_onClick);
}

} // namespace Vexmoor
