#pragma once

#include <memory>

#include "game/weapons/IPhysicWeapon.h"
#include "game/weapons/SemiAutoGunRelodable.h"

namespace Vexmoor::Weapons {

class WeaponRaycastDamage;

// The pump shotgun: a semi-automatic gun whose shot is a spread of pellets (one barrel, no recoil
// spread; ragdoll only on the spine or the hips), reloaded one shell per loop of its reload animation
// (the animator's "Reload" bool runs the loop). A press during the reload fires at once when at least
// one shell is in, and ends the loop after the current shell; a press is never kept waiting. A shot
// counts as successful when fewer impacts than the bullet's pelletsCount came back. Its second empty
// press in a row changes the weapon, unlimited ammunition or not.
class Shotgun final : public SemiAutoGunRelodable, public IPhysicWeapon, public IPelletsWeapon
{
public:
    void Initialize() override;
    void Shoot() override;
    void BeginRealShoot() override;
    // One shell: when a saved shell lies outside the magazine and the magazine is below the default
    // capacity, the shell goes in, the reload flag clears and the gate opens; the loop ends when the
    // saved shells were all in or the magazine reaches the default capacity.
    void LoadBulletsInMagazine() override;
    // Starts the reload loop when a saved shell lies outside the magazine and the known capacity is
    // larger than the magazine.
    void ReloadMagazine() override;
    bool IsSuppressed() const override;
    void Rise() override;

    // Forces the fire-rate gate open (a clip event of the shot animation).
    void ShotgunEnabledShoot() { ForceEnabledShoot(); }

private:
    bool IsReloadLooping() const;
    void SetReloadLoop(bool status);

    std::shared_ptr<WeaponRaycastDamage> m_damageInfo;
    int m_missingShots = 0;
};

} // namespace Vexmoor::Weapons
