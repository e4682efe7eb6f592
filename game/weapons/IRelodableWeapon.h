#pragma once

#include "game/core/IScript.h"

namespace Vexmoor::Weapons {

// A weapon with a magazine. The magazine is a part of the saved carried bullets of the weapon's
// current ammunition kind, not an addition to them.
class IRelodableWeapon : public virtual IScript
{
public:
    // Bullets in the magazine.
    virtual int MagazineBullets() const = 0;
    // The magazine's size.
    virtual int MagazineCapacity() = 0;
    // The refill itself (the reload animation calls it).
    virtual void RealReloadMagazine() = 0;
    // The reload request (the reload button).
    virtual void Reload() = 0;
    // The magazine becomes the whole part of `bullets`, clamped to 0..capacity.
    virtual void SetMagazine(float bullets) = 0;
};

} // namespace Vexmoor::Weapons
