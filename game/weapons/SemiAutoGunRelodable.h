#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/core/RagdollBones.h"
#include "game/weapons/AttachmentId.h"
#include "game/weapons/IRelodableWeapon.h"
#include "game/weapons/SemiAutoGun.h"

namespace Vexmoor::Weapons {

class WeaponRaycastDamage;

// A semi-automatic gun with a magazine that is a part of the saved carried bullets. A reload is
// requested by the reload button, the last bullet and a rise with an empty magazine, and completed by
// the reload animation (RealReloadMagazine); while it runs no shot fires and no press waits. Every
// scene starts with a full magazine, or with all the saved bullets when they are fewer.
//
// With unlimited ammunition the magazine still counts down and reloads (to its capacity); the saved
// bullets do not change.
class SemiAutoGunRelodable : public SemiAutoGun, public IRelodableWeapon
{
public:
    static constexpr int UNLIMITED_AVAILABLE = 10000;

    int MagazineBullets() const override { return m_magazineBullets; }
    // The stored capacity; filled from the whole part of defaultMagazineCapacity on first use.
    int MagazineCapacity() override;
    // The refill (LoadBulletsInMagazine), then OnReloadMagazine.
    void RealReloadMagazine() override;
    void Reload() override;
    void SetMagazine(float bullets) override;

    // A full magazine (the capacity with unlimited ammunition), or all the saved bullets when they are
    // fewer; the reload ends.
    virtual void InitLoadBulletsInMagazine();
    virtual void LoadBulletsInMagazine();
    // Starts a reload unless one runs, no bullet lies outside the magazine or the magazine is full.
    virtual void ReloadMagazine();
    virtual void OnReload() {}
    virtual void OnReloadMagazine() {}

    void Rise() override;
    engine::Routine ResetWeapon(SceneSettings* scene) override;
    bool BulletsAreAvailableToShoot() override { return m_magazineBullets > 0; }
    bool IsShotEnabled() const override;
    bool IsPendingShotEnabled() const override;
    void LastBulletFired() override;
    // One saved bullet (unless unlimited), then one from the magazine (always).
    void BulletDiscount() override;
    void UpdateWeaponBulletsCountHud() override {}

    bool IsReload() const { return m_isReload; }
    // Whether the capacity has been taken or set.
    bool IsCapacityKnown() const { return m_magazineCapacity.has_value(); }

protected:
    // The capacity the attachments set (extended magazines, double guns).
    void SetMagazineCapacity(int capacity) { m_magazineCapacity = capacity; }
    int DefaultMagazineCapacity() const;
    // The dual-wield form on or off (the double-gun attachment `doubleGun` switched): on, the capacity
    // is twice the default and the gate waits the attachment's doubleSettings.shotWaitTime; off, the
    // default capacity (a fuller magazine is cut to it, the surplus stays in the saved bullets) and the
    // gun block's shotWaitTime.
    void SwitchDoubleForm(bool enable, AttachmentId doubleGun);
    // A damage packet of the gun ragdolling `bones`, shared by a WeaponRaycaster firing the current
    // bullet for each form the weapon has; the double form's is turned by the gun block's
    // doubleWeaponSepareteShotAngle. Answers the packet.
    std::shared_ptr<WeaponRaycastDamage> InstallRaycasters(std::vector<RagdollBones> bones);
    // A pellet shot's first steps: the resolver with no recoil spread, the noise, and the record, the
    // shot counting as successful when fewer impacts than the bullet's pelletsCount came back.
    void ResolvePelletShot();
    // m_recoil = the gun block's recoil x (1 - fall / 100), `fall` an integer percentage.
    void ApplyRecoilFall(int fall);

    int m_magazineBullets = 0;
    bool m_isReload = false;
    std::optional<int> m_magazineCapacity;
};

} // namespace Vexmoor::Weapons
