#pragma once

#include "game/core/IScript.h"

namespace engine {
class Transform;
}

namespace Vexmoor::Weapons {

// A weapon that throws (the grenades, the C4, the knife): where the thrown body leaves the hand, and the
// throw animation's start and end.
class IThrowableWeapon : public virtual IScript
{
public:
    virtual engine::Transform* GetThrowPosition() const = 0;
    // A throw is under way.
    virtual bool IsThrowing() const = 0;
    virtual void SetThrowPosition(engine::Transform* throwPosition) = 0;
    // The body leaves the hand.
    virtual void StartThrow() = 0;
    // The throw animation ended.
    virtual void EndThrow() = 0;
};

} // namespace Vexmoor::Weapons
