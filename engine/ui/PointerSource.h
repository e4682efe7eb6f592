#pragma once

#include <span>

#include "engine/math/Vector2.h"

namespace engine {

// The phase of a pointer in this frame. The numbers are those of the input system's touch phases,
// so that a touch converts by a cast. None: the pointer is there but not pressed (a hovering mouse).
enum class PointerPhase
{
    None = 0,
    Began = 1,
    Moved = 2,
    Ended = 3,
    Canceled = 4,
    Stationary = 5,
};

// One pointer of this frame: a touch (its finger id) or the mouse (id -1), at a screen position in pixels.
struct PointerInput
{
    int id = 0;
    Vector2 position;
    PointerPhase phase = PointerPhase::None;
};

// Where the UI reads this frame's pointers from: the input system in the game, a script in tests.
// A pointer that was pressed and is no longer listed counts as cancelled.
class IPointerSource
{
public:
    virtual ~IPointerSource() = default;
    virtual std::span<const PointerInput> GetPointers() = 0;
};

} // namespace engine
