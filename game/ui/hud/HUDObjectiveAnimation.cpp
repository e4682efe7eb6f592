/*
 * Moves an objective's text from a large start position to its place in the list. StartAnimation
 * saves the resting position and the alignment, waits a frame and enables the component; OnFrame
 * then steps through the states. Complete restores what was saved, whether OnFrame reaches the end
 * or a caller cuts the entry short. The flag m_running links the three: it makes a second Complete
 * harmless and tells a waiting StartAnimation to give up.
 */
#include "game/ui/hud/HUDObjectiveAnimation.h"

#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"

namespace Vexmoor::UI::Hud {

engine::Routine HUDObjectiveAnimation::StartAnimation(engine::Vector3 from, float scale)
{
    // Set before the wait, because Complete does nothing while it is false and could not cancel
    // the start-up.
    m_running = true;
    // Must be read before SetPosition moves the body, and with no earlier entry still under way.
    m_destination = transform()->localPosition();
    if (engine::Text* description = m_description.get()) {
        m_alignmentOptions = description->alignment();
        description->SetAlignment(engine::TextAlignment::Center);
    }
    if (engine::Transform* content = m_content.get()) content->gameObject()->SetActive(false);
    co_await engine::WaitForEndOfFrame();
    // Completed during the start-up: the line is already at rest.
    if (!m_running) co_return;
    transform()->SetLocalScale(engine::Vector3::one() * scale);
    transform()->SetPosition(from);
    m_scaleTime = m_moveTime = m_waitTime = m_preScaleStartTime = m_preScaleEndTime = 0.0f;
    m_initialScale = transform()->localScale();
    m_state = State::StartPreScale;
    // Comes last: m_running has been true since the start, so only the disabled component keeps
    // OnFrame from stepping through stale state and timers.
    SetEnabled(true);
}

void HUDObjectiveAnimation::Complete()
{
    if (!m_running) return;
    m_running = false;
    transform()->SetLocalScale(engine::Vector3::one());
    transform()->SetLocalPosition(m_destination);
    if (engine::Transform* content = m_content.get()) content->gameObject()->SetActive(true);
    if (engine::Text* description = m_description.get()) description->SetAlignment(m_alignmentOptions);
    SetEnabled(false);
}

void HUDObjectiveAnimation::OnFrame()
{
    if (!m_running) return;
    const float deltaTime = engine::Time::unscaledDeltaTime();
    engine::Transform* body = transform();
    switch (m_state) {
    case State::StartPreScale:
        m_preScaleStartTime += deltaTime * m_preScaleSpeed;
        // With a start scale of 1.5 and m_preScale 1.1 the target is 1.65. The interpolation
        // starts from the current scale each frame, so the approach is quicker than linear. At
        // speed 2 the timer passes 1 after about 0.5 seconds, and the clamped factor of 1 lands
        // exactly on the target before the state changes.
        body->SetLocalScale(engine::Vector3::Lerp(body->localScale(), m_initialScale * m_preScale,
                                                  engine::Mathf::Clamp01(m_preScaleStartTime)));
        if (m_preScaleStartTime > 1.0f) m_state = State::EndPreScale;
        break;
    case State::EndPreScale:
        m_preScaleEndTime += deltaTime * m_preScaleSpeed;
        body->SetLocalScale(engine::Vector3::Lerp(body->localScale(), m_initialScale,
                                                  engine::Mathf::Clamp01(m_preScaleEndTime)));
        if (m_preScaleEndTime > 1.0f) m_state = State::WaitTime;
        break;
    case State::WaitTime:
        m_waitTime += deltaTime;
        if (m_waitTime > m_idleTime) m_state = State::Move;
        break;
    case State::Move:
        m_scaleTime += deltaTime * m_scaleSpeed;
        m_moveTime += deltaTime * m_moveSpeed;
        body->SetLocalScale(engine::Vector3::Lerp(body->localScale(), engine::Vector3::one(),
                                                  engine::Mathf::Clamp01(m_scaleTime)));
        body->SetLocalPosition(
            engine::Vector3::Lerp(body->localPosition(), m_destination, engine::Mathf::Clamp01(m_moveTime)));
        // At the default speeds the scale is done after about 0.2 seconds and the move after about
        // 0.5, so the slower one decides. Both speeds must be above zero for the entry to end by
        // itself.
        if (m_scaleTime > 1.0f && m_moveTime > 1.0f) Complete();
        break;
    }
}

void HUDObjectiveAnimation::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_content", m_content);
    engine::Field(visitor, "m_description", m_description);
    engine::Field(visitor, "m_preScaleSpeed", m_preScaleSpeed);
    engine::Field(visitor, "m_preScale", m_preScale);
    engine::Field(visitor, "m_moveSpeed", m_moveSpeed);
    engine::Field(visitor, "m_scaleSpeed", m_scaleSpeed);
    engine::Field(visitor, "m_idleTime", m_idleTime);
}

} // namespace Vexmoor::UI::Hud
