/*
 * Passes each frame's touches to screen areas, which remember the finger they hold. That memory
 * links the frames: a touch is first matched to its holder, and only an unheld finger searches for
 * a free area.
 */
#include "game/player/TouchInputController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/input/Input.h"

namespace Vexmoor {

void TouchInputController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "areaCollection", areaCollection);
}

void TouchInputController::OnStart()
{
    engine::Input::EnableExtendedTouch();
}

void TouchInputController::OnFrame()
{
    const InputTouchAreaCollection* collection = areaCollection.get();
    if (collection == nullptr || !engine::Input::extendedTouchEnabled()) return;
    for (const engine::Touch& touch : engine::Input::activeTouches()) {
        const int finger = touch.fingerId;
        InputTouchArea* area = collection->GetAreaByFinger(finger);
        switch (touch.phase) {
        case engine::TouchPhase::Began:
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
            if (area == nullptr) area = collection->GetCaptureArea(finger, touch.position);
            if (area == nullptr) break;
            // Tests the area, not the touch phase, so a finger that slides in still starts with
            // Began. The capture lets GetAreaByFinger find the area in later frames.
            if (area->IsFree()) {
                area->CaptureFinger(finger);
                area->SendInput(finger, engine::TouchPhase::Began, touch.position, engine::Vector2::zero());
            } else if (touch.phase == engine::TouchPhase::Stationary) {
                area->SendInput(finger, engine::TouchPhase::Stationary, touch.position,
                                engine::Vector2::zero());
            } else {
                area->SendInput(finger, touch.phase, touch.position, touch.deltaPosition);
            }
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            // A finger that never captured an area has nothing to release.
            if (area == nullptr) break;
            // The area is freed before the release is sent, so a later touch in this same loop can
            // already capture it.
            area->ReleaseFinger();
            area->SendInput(finger, engine::TouchPhase::Ended, touch.position, engine::Vector2::zero());
            break;
        case engine::TouchPhase::None:
            break;
        }
    }
}

} // namespace Vexmoor
