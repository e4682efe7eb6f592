#pragma once

#include "game/core/IDamage.h"
#include "game/core/IMortal.h"

namespace Vexmoor {

// Something that takes damage.
class IAttackable : public virtual IMortal
{
public:
    virtual void ApplyDamage(const IDamage& damageInfo) = 0;
};

} // namespace Vexmoor
