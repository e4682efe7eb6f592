#pragma once

#include "engine/math/Vector3.h"
#include "game/core/IScript.h"

namespace engine {
class Transform;
}

namespace Vexmoor::Weapons {

// A thrown body (grenade, rifle grenade, knife, C4 charge): put back in the hand, or thrown with an
// impulse that its next physics step applies.
class IThrowable : public virtual IScript
{
public:
    virtual void Restore(engine::Transform* throwPosition) = 0;
    virtual void Throw(const engine::Vector3& impulse) = 0;
};

} // namespace Vexmoor::Weapons
