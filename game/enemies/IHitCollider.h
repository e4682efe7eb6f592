#pragma once

#include "game/core/IAttackable.h"
#include "game/core/IHittable.h"
#include "game/enemies/ICollider.h"

namespace engine {
class Transform;
}

namespace Vexmoor {

// A hit volume: a collider that weapons touch, handing every damage and death query to its owner.
template <class T> class IHitCollider : public virtual IAttackable, public virtual ICollider
{
public:
    // Stores the owner; a later call replaces it.
    virtual void SetHittable(IHittable<T>* hittable) = 0;
};

// A hit volume that follows a target transform (a bone of its owner) each physics step.
template <class T> class IDynamicHitCollider : public virtual IHitCollider<T>
{
public:
    // Stores the target and records the volume's own local scale as the last scale copied.
    virtual void SetTarget(engine::Transform* target) = 0;
};

} // namespace Vexmoor
