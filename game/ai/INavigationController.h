#pragma once

#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Vexmoor::AI::Navigation {

// What a character's controller asks of its navigation.
class INavigationController
{
public:
    virtual ~INavigationController() = default;

    // Plans to the target's position and follows it as it moves; null does nothing.
    virtual void SetDestination(engine::Transform* target) = 0;
    // Stops following the path.
    virtual void Stop() = 0;
    // The next corner of the path.
    virtual engine::Vector3 NextCorner() const = 0;
};

} // namespace Vexmoor::AI::Navigation
