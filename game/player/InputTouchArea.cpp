/*
 * Keeps the finger bookkeeping and the event dispatch that touch controls share. A caller tests a
 * point, captures the finger and feeds its phases to SendInput, which runs the derived class's
 * handler and then the event. SendInput itself does not set the captured finger or compare it with
 * the one passed.
 */
#include "game/player/InputTouchArea.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/RectTransformUtility.h"

namespace Vexmoor {

void InputTouchArea::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_rectTransform", m_rectTransform);
    engine::Field(visitor, "m_onPress", m_onPress);
    engine::Field(visitor, "m_onRelease", m_onRelease);
    engine::Field(visitor, "m_onMove", m_onMove);
}

void InputTouchArea::OnCreate()
{
    Script::OnCreate();
    // What the editor's reset would have taken.
    if (m_rectTransform.isUnset()) m_rectTransform = rectTransform();
}

void InputTouchArea::OnActivate()
{
    Script::OnActivate();
    m_finger = FREE;
}

void InputTouchArea::OnDeactivate()
{
    m_finger = FREE;
    Script::OnDeactivate();
}

bool InputTouchArea::ContainScreenPoint(engine::Vector2 screenPoint) const
{
    const engine::RectTransform* rect = m_rectTransform.get();
    return rect != nullptr && engine::RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint);
}

void InputTouchArea::SendInput(int finger, engine::TouchPhase phase, engine::Vector2 screenPoint,
                               engine::Vector2 delta)
{
    switch (phase) {
    case engine::TouchPhase::Began:
        // The handler's result is the event's argument, so listeners run after the control has
        // dealt with the touch.
        m_onPress.Invoke(OnPress(finger, screenPoint, delta));
        break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled:
        m_onRelease.Invoke(OnRelease(finger, screenPoint, delta));
        break;
    case engine::TouchPhase::Moved:
    // A resting finger also goes through OnMove, so move listeners hear of it for each Stationary
    // phase sent in.
    case engine::TouchPhase::Stationary:
        m_onMove.Invoke(OnMove(finger, screenPoint, delta));
        break;
    case engine::TouchPhase::None:
        break;
    }
}

} // namespace Vexmoor
