#pragma once

#include "engine/core/Event.h"
#include "game/core/IScript.h"

namespace Vexmoor {

// Something that can die. Interfaces that extend it derive from it virtually, so that an object
// implementing several of them has one OnDead.
class IMortal : public virtual IScript
{
public:
    // Raised with the mortal that died.
    engine::Event<IMortal&> OnDead;

    // A critical hit may multiply the damage taken.
    virtual bool IsCriticalDamageEnable() const = 0;
    // A critical hit may multiply the push.
    virtual bool IsCritaicalForceEnable() const = 0;
    // Thrown blades may stick in it.
    virtual bool IsPenetrable() const = 0;
    // A shot's walk through its hits stops here.
    virtual bool IsSolid() const = 0;
    virtual bool IsDead() const = 0;
    // Kills at once.
    virtual void Kill() = 0;
};

} // namespace Vexmoor
