#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/core/RagdollBones.h"
#include "game/weapons/AttachmentComponent.h"
#include "game/weapons/AttachmentId.h"
#include "game/weapons/AutoGun.h"
#include "game/weapons/IRelodableWeapon.h"

namespace Vexmoor::Weapons {

class WeaponRaycastDamage;
class WeaponRaycaster;

// An automatic gun with a magazine that is a part of the saved carried bullets of the current kind,
// not an addition to them. The magazine empties one bullet per shot (also with unlimited
// ammunition); a reload is requested by the reload button, the last bullet (which also releases the
// trigger) and a rise with an empty magazine, and completed by the reload animation
// (RealReloadMagazine). While it runs, presses are ignored. Every scene starts with a full magazine,
// or with all the saved bullets when they are fewer.
//
// A reload needs a bullet outside the magazine and room in it. With unlimited ammunition the saved
// bullets count as UNLIMITED_AVAILABLE and a refill fills the magazine to its capacity, as for the
// semi-automatic guns: such a gun reloads even when no bullet is saved.
class AutoGunRelodable : public AutoGun, public IRelodableWeapon
{
public:
    static constexpr int UNLIMITED_AVAILABLE = 10000;

    int MagazineBullets() const override { return m_magazineBullets; }
    // The stored capacity; the whole part of defaultMagazineCapacity until an attachment sets one.
    int MagazineCapacity() override;
    // The refill (LoadBulletsInMagazine).
    void RealReloadMagazine() override { LoadBulletsInMagazine(); }
    // The reload button.
    void Reload() override { ReloadMagazine(); }
    void SetMagazine(float bullets) override;

    // Starts a reload (trigger released, the driver's reload, the shells in flight cleared) unless one
    // runs, no bullet lies outside the magazine or the magazine is full.
    virtual void ReloadMagazine();
    // A full magazine (the capacity with unlimited ammunition), or all the saved bullets when they are
    // fewer; the reload ends.
    virtual void LoadBulletsInMagazine();

    // The automatic gun's rise; a reload that was under way is dropped, an empty magazine with bullets
    // to load starts one, and a magazine fuller than the capacity (an extended magazine taken off) is
    // cut to it.
    void Rise() override;
    engine::Routine ResetWeapon(SceneSettings* scene) override;
    bool BulletsAreAvailableToShoot() override { return m_magazineBullets > 0; }
    // The re-press gate is open and no reload runs.
    bool IsShotEnabled() const override;
    // The trigger released, then a reload.
    void LastBulletFired() override;
    // One saved bullet (unless unlimited), then one from the magazine (always).
    void BulletDiscount() override;
    // The crosshair follows the recoil level.
    void CroshairReaction() override;
    void UpdateWeaponBulletsCountHud() override {}

    bool IsReload() const { return m_isReload; }

protected:
    // The capacity the attachments set (extended magazines, double guns).
    void SetMagazineCapacity(int capacity) { m_magazineCapacity = capacity; }
    // The whole part of the definition's defaultMagazineCapacity.
    int DefaultMagazineCapacity() const;
    // The magazineCapacity of the attachment's magazine block (0 for an attachment not listed).
    int AttachmentCapacity(AttachmentId id) const;
    // One of two extended magazines was taken off: the default capacity, unless `other` is fitted in
    // the saved record (its capacity stays then). The magazine is not cut.
    void ExtendedMagRemoved(AttachmentId other);
    // The default capacity again (an extended magazine taken off), a fuller magazine cut to it.
    void RestoreDefaultCapacity();
    // A magazine fuller than the capacity loses the surplus (the saved bullets keep it).
    void CutMagazine();
    // Fitted in the saved record and offered by the definition.
    bool IsAttachmentEnabled(AttachmentId id) const;
    // The damage packet of the gun (the weapon as aggressor, ragdoll on `bones`) and, on the single
    // variant, a single-ray resolver of the current bullet over it; answers the packet.
    std::shared_ptr<WeaponRaycastDamage> UseSingleRay(std::vector<RagdollBones> bones);
    // A single-ray resolver of the current bullet over the packet, its shots turned apart by
    // `shotAngle` degrees (a dual-wield form's).
    std::shared_ptr<WeaponRaycaster> MakeRaycaster(std::shared_ptr<WeaponRaycastDamage> packet,
                                                   float shotAngle = 0.0f);
    // Subscribes the handlers to the attachment's component when the weapon has one.
    template <class Kind>
    void BindAttachment(AttachmentId id, Kind* kind, void (Kind::*onEnable)(), void (Kind::*onDisable)())
    {
        if (AttachmentComponent* component = GetAttachment(id)) {
            component->OnAttachmentEnable.Add(kind, onEnable);
            component->OnAttachmentDisable.Add(kind, onDisable);
        }
    }

    bool m_isReload = false;
    int m_magazineBullets = 0;
    std::optional<int> m_magazineCapacity;
};

} // namespace Vexmoor::Weapons
