#pragma once

#include <memory>

#include "game/weapons/IPhysicWeapon.h"
#include "game/weapons/SemiAutoGunRelodable.h"

namespace Vexmoor::Weapons {

class WeaponPelletRaycaster;
class WeaponRaycastDamage;

// The double-barrel shotgun: a semi-automatic gun whose shot fires both barrels, each a spread of
// pellets (the barrels offset by the gun block's doubleWeaponSepareteShotAngle in viewport units; no
// recoil spread; ragdoll only on the spine or the hips), and spends a shell per barrel. A shot leaves
// the gun locked (no shot, no waiting press, no reload request) until the shot animation's reload event
// refills it (RealReloadMagazine). A magazine holding one shell fires one barrel and spends that one
// shell, so the magazine and the saved shells never go below 0. With unlimited ammunition neither the
// magazine nor the saved shells change. A shot counts as successful when fewer impacts than the
// bullet's pelletsCount came back. The shot sound is always the plain "ShootSingle".
class DoubleBarrel final : public SemiAutoGunRelodable, public IPhysicWeapon, public IPelletsWeapon
{
public:
    static constexpr int BARRELS = 2;

    void Initialize() override;
    void BulletDiscount() override;
    void BeginRealShoot() override;

private:
    // The shells this shot fires: one per barrel, no more than the magazine holds.
    int ShellsOfShot() const;

    std::shared_ptr<WeaponRaycastDamage> m_damageInfo;
    std::shared_ptr<WeaponPelletRaycaster> m_raycaster;
};

} // namespace Vexmoor::Weapons
