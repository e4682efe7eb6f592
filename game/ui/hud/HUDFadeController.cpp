/*
 * Drives a shared image alpha in two phases, a wait and then a fade. SetFade loads the state, and
 * OnFrame advances it while m_isActive is set.
 */
#include "game/ui/hud/HUDFadeController.h"

#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "game/ui/hud/HudGraphics.h"

namespace Vexmoor::UI::Hud {

void HUDFadeController::SetFade(float start, float end, float waitTime)
{
    m_isActive = true;
    m_alpha = start;
    m_target = end;
    m_time = 0.0f;
    m_waitTime = waitTime;
}

void HUDFadeController::SetFade(float end, float waitTime)
{
    SetFade(m_alpha, end, waitTime);
}

void HUDFadeController::Stop(float alpha)
{
    SetAlpha(m_images, alpha);
}

void HUDFadeController::OnFrame()
{
    if (!m_isActive) return;
    const float deltaTime = engine::Time::unscaledDeltaTime();
    if (m_waitTime > 0.0f) {
        m_waitTime -= deltaTime;
        SetAlpha(m_images, m_alpha);
        return;
    }
    m_time += deltaTime;
    // The share applies to the remaining gap, so the steps build on each other: from 1 to 0 with a
    // Duration of 3 and frames of 0.5 s, the alpha goes 0.83, 0.56, 0.28.
    m_alpha = engine::Mathf::Lerp(m_alpha, m_target, engine::Mathf::Clamp01(m_time / m_duration));
    SetAlpha(m_images, m_alpha);
    if (m_time > COMPLETE_TIME) {
        // Cleared before the event, so that a listener can start a new fade from its callback.
        m_isActive = false;
        m_onComplete.Invoke(m_alpha);
    }
}

void HUDFadeController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_duration", m_duration);
    engine::Field(visitor, "m_images", m_images);
}

} // namespace Vexmoor::UI::Hud
