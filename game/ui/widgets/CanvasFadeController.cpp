/*
 * Runs an alpha fade frame by frame: Play resets the clock and enables the component, OnFrame
 * moves the alpha, and Pause or Stop disables the component again.
 */
#include "game/ui/widgets/CanvasFadeController.h"

#include <algorithm>

#include "engine/runtime/Time.h"

namespace Vexmoor {

void CanvasFadeController::Play(float startValue)
{
    SetEnabled(true);
    m_time = 0.0f;
    if (startValue >= 0.0f)
        if (engine::CanvasGroup* target = m_target.get()) target->SetAlpha(startValue);
}

void CanvasFadeController::Pause()
{
    SetEnabled(false);
}

void CanvasFadeController::Stop()
{
    SetEnabled(false);
    if (engine::CanvasGroup* target = m_target.get()) target->SetAlpha(m_alpha);
}

void CanvasFadeController::OnFrame()
{
    const float delta =
        m_mode == TimeMode::Scale ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
    m_time += delta * m_speed;
    if (engine::CanvasGroup* target = m_target.get()) {
        const float alpha = target->alpha();
        // The step is a part of what is left, not of the whole way: from 0 toward 1, clocks of 0.1
        // and 0.2 give 0.1, then 0.28.
        target->SetAlpha(alpha + (m_alpha - alpha) * std::min(m_time, 1.0f));
    }
    if (m_time > 1.0f) {
        // Raised before Stop, so listeners still find the component enabled.
        OnComplete.Invoke();
        Stop();
    }
}

void CanvasFadeController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_target", m_target);
    engine::Field(visitor, "m_speed", m_speed);
    engine::Field(visitor, "m_alpha", m_alpha);
    engine::Field(visitor, "m_mode", m_mode);
}

} // namespace Vexmoor
