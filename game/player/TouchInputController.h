#pragma once

#include "engine/core/Ref.h"
#include "game/core/Script.h"
#include "game/player/InputTouchAreaCollection.h"

namespace Vexmoor {

// Routes the engine's active touches to the touch areas of its collection, each frame, in the order
// the engine lists the touches:
//   began, moved or stationary: the area that holds the finger, else the first free area containing
//     the point; a free area captures the finger and gets a press with a zero delta; a held finger gets
//     a move (a zero delta when stationary);
//   ended or cancelled: the holding area releases the finger and gets a release (Ended, zero delta).
// So a finger that slides onto a free area presses it then, a finger stays with its area when it leaves
// the rectangle, and a second finger on a held area goes to the next free one under it. The dispatch
// does not test whether an area is active. Turns the engine's extended touch support on at start.
// Main thread only.
class TouchInputController : public Script
{
public:
    engine::Ref<InputTouchAreaCollection> areaCollection;

    void OnStart() override;
    void OnFrame() override;
    void VisitFields(engine::FieldVisitor& visitor) override;
};

} // namespace Vexmoor
