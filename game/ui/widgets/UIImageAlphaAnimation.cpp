/*
 * Drives the alpha of one image through a small state machine that OnFrame advances. Play and Stop
 * only set the state, reset the clock and record the current alpha as a bound; the visible change
 * comes with the next OnFrame. Write is the single path to the image, so m_alpha stays the value
 * both calls start from.
 */
#include "game/ui/widgets/UIImageAlphaAnimation.h"

#include <algorithm>

#include "engine/runtime/Time.h"

namespace Vexmoor {

void UIImageAlphaAnimation::OnCreate()
{
    m_image = GetComponent<engine::Image>();
}

void UIImageAlphaAnimation::OnActivate()
{
    m_state = State::None;
    Write(0.0f);
}

void UIImageAlphaAnimation::Play()
{
    m_time = 0.0f;
    m_state = State::Enter;
    // The current alpha becomes the floor of the enter curve: started at 0.4, a curve rising from
    // 0 shows 0.4 until it passes that value.
    m_minAlpha = m_alpha;
}

void UIImageAlphaAnimation::Stop()
{
    m_time = 0.0f;
    m_state = State::Exit;
    m_maxAlpha = m_alpha;
}

void UIImageAlphaAnimation::Write(float alpha)
{
    m_alpha = alpha;
    if (engine::Image* image = m_image.get()) {
        engine::Color color = image->color();
        color.a = alpha;
        image->SetColor(color);
    }
}

void UIImageAlphaAnimation::OnFrame()
{
    m_time += m_speed * engine::Time::deltaTime();
    switch (m_state) {
    case State::Enter:
        Write(std::clamp(m_enter.Evaluate(m_time), m_minAlpha, 1.0f));
        if (m_time > 1.0f) {
            m_time = 0.0f;
            m_state = State::Idle;
        }
        break;
    case State::Idle:
        Write(m_idle.Evaluate(m_time));
        break;
    case State::Exit:
        // The idle curve is unclamped and may leave a negative alpha; the inner max then keeps the
        // upper bound from falling below the lower one, which std::clamp requires.
        Write(std::clamp(m_exit.Evaluate(m_time), 0.0f, std::max(0.0f, m_maxAlpha)));
        if (m_time > 1.0f) {
            m_time = 0.0f;
            m_state = State::None;
        }
        break;
    case State::None:
        break;
    }
}

void UIImageAlphaAnimation::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_enter", m_enter);
    engine::Field(visitor, "m_idle", m_idle);
    engine::Field(visitor, "m_exit", m_exit);
    engine::Field(visitor, "m_speed", m_speed);
}

} // namespace Vexmoor
