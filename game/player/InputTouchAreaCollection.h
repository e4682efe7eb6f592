#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "game/core/Script.h"
#include "game/player/InputTouchArea.h"

namespace Vexmoor {

// The touch controls that a TouchInputController routes fingers to. At start `areas` is sorted by the
// sibling index of the areas' rectangles, highest first (the control drawn on top comes first), missing
// entries before all others; areas added later are not routed. Main thread only.
class InputTouchAreaCollection : public Script
{
public:
    std::vector<engine::Ref<InputTouchArea>> areas;

    // The first area that holds the finger, or null.
    InputTouchArea* GetAreaByFinger(int finger) const;
    bool IsCaptureFinger(int finger) const { return GetAreaByFinger(finger) != nullptr; }
    // The first free area, in the sorted order, that contains the point, or null.
    InputTouchArea* GetCaptureArea(int finger, engine::Vector2 screenPoint) const;
    // The sort of the start (also for areas set by code).
    void SortAreas();

    void OnStart() override;
    void VisitFields(engine::FieldVisitor& visitor) override;
};

} // namespace Vexmoor
