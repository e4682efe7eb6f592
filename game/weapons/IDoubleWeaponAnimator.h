#pragma once

namespace Vexmoor::Weapons {

// The animator driver of a dual-wield form: it tells which hand fires next, so that the gun plays the
// effects of that side.
class IDoubleWeaponAnimator
{
public:
    virtual ~IDoubleWeaponAnimator() = default;

    virtual bool NextShootIsRight() const = 0;
};

} // namespace Vexmoor::Weapons
