#pragma once

#include "game/core/IMortal.h"

namespace Vexmoor {

// The owner of hit volumes: receives each damage that one of its volumes took.
template <class T> class IHittable : public virtual IMortal
{
public:
    virtual void OnHit(const T& damageInfo) = 0;
};

} // namespace Vexmoor
