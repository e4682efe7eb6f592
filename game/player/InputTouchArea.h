#pragma once

#include "engine/content/PersistentEvent.h"
#include "engine/core/Ref.h"
#include "engine/input/InputTypes.h"
#include "engine/math/Vector2.h"
#include "engine/scene/RectTransform.h"
#include "game/core/Script.h"

namespace Vexmoor {

// The base of every on-screen touch control: a rectangle of the HUD's canvas that captures one finger
// from its press to its release (Finger, -1 while free; activation and deactivation free it without a
// release call). SendInput turns a touch phase into the matching operation, OnPress (Began), OnRelease
// (Ended, Canceled) or OnMove (Moved, Stationary), then raises the matching event with the vector the
// operation returned; other phases are ignored. The rectangle is the component's own unless content
// sets another. Main thread only.
class InputTouchArea : public Script
{
public:
    using InputEvent = engine::PersistentEvent<engine::Vector2>;

    engine::RectTransform* RecTransform() const { return m_rectTransform.get(); }
    void SetRecTransform(engine::RectTransform* rect) { m_rectTransform = rect; }
    int Finger() const { return m_finger; }
    void SetFinger(int finger) { m_finger = finger; }

    InputEvent& onPress() { return m_onPress; }
    InputEvent& onRelease() { return m_onRelease; }
    InputEvent& onMove() { return m_onMove; }

    // Whether the screen point lies in the rectangle (screen space, no camera; false without one).
    bool ContainScreenPoint(engine::Vector2 screenPoint) const;
    void SendInput(int finger, engine::TouchPhase phase, engine::Vector2 screenPoint, engine::Vector2 delta);
    void CaptureFinger(int finger) { m_finger = finger; }
    void ReleaseFinger() { m_finger = FREE; }
    bool IsFree() const { return m_finger == FREE; }
    bool IsCapture() const { return !IsFree(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

    static constexpr int FREE = -1;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

    // Each answers the vector that the matching event receives.
    virtual engine::Vector2 OnPress(int finger, engine::Vector2 screenPoint, engine::Vector2 delta) = 0;
    virtual engine::Vector2 OnRelease(int finger, engine::Vector2 screenPoint, engine::Vector2 delta) = 0;
    virtual engine::Vector2 OnMove(int finger, engine::Vector2 screenPoint, engine::Vector2 delta) = 0;

private:
    engine::Ref<engine::RectTransform> m_rectTransform;
    InputEvent m_onPress;
    InputEvent m_onRelease;
    InputEvent m_onMove;
    int m_finger = FREE;
};

} // namespace Vexmoor
