#pragma once

#include "game/core/IScript.h"

namespace Vexmoor {

// A character or object that shows a health bar over itself.
class IHealthbarTarget : public virtual IScript
{
public:
    virtual float MaxHealth() const = 0;
    virtual float Health() const = 0;
    virtual float MinHealth() const = 0;
};

} // namespace Vexmoor
