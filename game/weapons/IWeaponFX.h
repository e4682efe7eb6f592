#pragma once

#include <cstdint>

#include "game/core/IScript.h"

namespace Vexmoor::Weapons {

class Weapon;

// The commands a gun sends to its shot effects.
enum class ExecuteFXType : std::int32_t
{
    Emit = 0,
    Stop = 1,
    Play = 2,
};

// A shot effect instance (muzzle flash, muzzle light, shell) made once per ammunition kind and effect
// point of a weapon model. It reacts only while it matches the weapon's current form: it answers
// IsExecutable while its object is active in the scene and its double (and, where it matters,
// suppressed) flag equals the weapon's IsDouble (IsSuppressed), so a gun can send a command to a
// whole list and only the instances of the form in use react.
class IWeaponFX : public virtual IScript
{
public:
    // Binds the instance to its weapon and to the form it belongs to.
    virtual void Initialize(Weapon* weapon, bool isDoubleWeapon, bool isSuppressedWeapon) = 0;
    // One shot's effect.
    virtual void Emit() = 0;
    // Continuous fire.
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsExecutable() const = 0;
};

// A gun that ejects one shell on request (the animation-event relay asks it).
class IShellThrower : public virtual IScript
{
public:
    virtual void ThrowShell() = 0;
};

} // namespace Vexmoor::Weapons
