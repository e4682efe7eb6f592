#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "game/core/TimeSpan.h"
#include "game/data/AttachmentData.h"
#include "game/data/BulletData.h"
#include "game/data/RecordEvent.h"
#include "game/data/RentalData.h"
#include "game/data/SkinData.h"
#include "game/data/SkinID.h"
#include "game/data/WeaponStatsData.h"
#include "game/weapons/AttachmentId.h"
#include "game/weapons/BulletType.h"
#include "game/weapons/WeaponType.h"

namespace Vexmoor::Data {

// The saved progress of one weapon: ownership or rental, the selected ammunition kind and skin, the
// ammunition per kind, the attachments bought and fitted, the skins bought and the statistics.
//
// "Unlocked" means owned or rented with the rental running. The record enforces it: changes of a weapon
// that is not unlocked throw WeaponLockException ("Weapon: {0} is lock."), and its statistics are not
// counted. An attachment id outside the weapon's block throws InvalidAttachmentException, fitting an
// attachment not bought AttachmentLockException. Every check runs before any change.
class WeaponData
{
public:
    Weapons::WeaponType id = Weapons::WeaponType::None;
    Weapons::BulletType selectedBullet = Weapons::BulletType::Default;
    bool isUnlock = false;
    SkinID selectedSkin = SkinID::None;
    RentalData rental;
    WeaponStatsData stats;
    std::vector<Weapons::AttachmentId> enableAttachments;
    std::vector<BulletData> bullets;
    std::vector<AttachmentData> attachments;
    std::vector<SkinData> skins;

    // Raised after an ammunition change, with the kind's record (synchronously, inside the change).
    RecordEvent<const BulletData&> OnChangeBullets;

    WeaponData() = default;
    explicit WeaponData(Weapons::WeaponType weapon) : id(weapon) {}

    Weapons::WeaponType ID() const { return id; }
    WeaponStatsData& Stats() { return stats; }
    const WeaponStatsData& Stats() const { return stats; }
    SkinID SelectedSkin() const { return selectedSkin; }
    Weapons::BulletType SelectedBullet() const { return selectedBullet; }
    void SetSelectedBullet(Weapons::BulletType bullet) { selectedBullet = bullet; }
    bool Equals(Weapons::WeaponType other) const { return id == other; }

    // Owned, or rented with the rental running.
    bool IsUnlock() const;
    bool IsLock() const { return !IsUnlock(); }
    // Owned from now on; the Default ammunition is unlocked.
    void Unlock();
    // Starts a rental of `duration` seconds, only when the weapon is not unlocked.
    void Rental(float duration);

    // Requires an unlocked weapon; finds or makes the kind's record and unlocks it.
    void UnlockBullet(Weapons::BulletType bullet);
    bool IsUnlockBullet(Weapons::BulletType bullet) const;
    bool IsLockBullet(Weapons::BulletType bullet) const { return !IsUnlockBullet(bullet); }
    // The kind's count; 0 when its record is missing or locked.
    int GetBullets(Weapons::BulletType bullet) const;
    // When the kind's record exists and is unlocked: adds |count| capped at max, then raises
    // OnChangeBullets even when the count did not change; otherwise nothing. Throws
    // InvalidMaxBulletsException for max <= 0.
    void AddBullets(Weapons::BulletType bullet, int count, int max);
    // When the kind's record exists and is unlocked: takes |count| away (not below 0) and raises
    // OnChangeBullets when the count changed.
    void DiscountBullet(Weapons::BulletType bullet, int count, int max);

    // Requires one of this weapon's ids, then an unlocked weapon; finds or makes the record and
    // unlocks it.
    void UnlockAttachment(Weapons::AttachmentId attachment);
    // Require one of this weapon's ids.
    bool IsUnlockAttachment(Weapons::AttachmentId attachment) const;
    bool IsLockAttachment(Weapons::AttachmentId attachment) const { return !IsUnlockAttachment(attachment); }
    // Requires an unlocked weapon, one of its ids and a bought attachment; removes the slot's other ids
    // (`slotsAttachments`) from the fitted list, then fits the attachment unless it is fitted.
    void EnableAttachment(Weapons::AttachmentId attachment,
                          std::span<const Weapons::AttachmentId> slotsAttachments);
    // The same checks; removes the attachment from the fitted list.
    void DisableAttachment(Weapons::AttachmentId attachment);
    // False / true while the weapon is not unlocked; otherwise require one of its ids.
    bool IsEnableAttachment(Weapons::AttachmentId attachment) const;
    bool IsDisableAttachment(Weapons::AttachmentId attachment) const;

    // Requires an unlocked weapon; finds or makes the skin's record and unlocks it.
    void UnlockSkin(SkinID skin);
    bool IsUnlockSkin(SkinID skin) const;
    bool IsLockSkin(SkinID skin) const { return !IsUnlockSkin(skin); }
    // Requires an unlocked weapon; selects None at any time, another skin only when it was bought (a
    // skin not bought leaves the selection as it is).
    void ChangeSkin(SkinID skin);
    bool IsSelectedSkin(SkinID skin) const { return selectedSkin == skin; }
    bool IsUnSelectedSkin(SkinID skin) const { return selectedSkin != skin; }

    // Statistics, counted only while the weapon is unlocked.
    void Rise();
    void Lower();
    void AddShot(bool isSuccsefull);
    void AddHeadshot();
    void AddKill(std::string_view target);
    TimeSpan WeaponuseTime() const { return stats.Time(); }

    void VisitFields(engine::FieldVisitor& visitor);

private:
    BulletData* FindBullet(Weapons::BulletType bullet);
    const BulletData* FindBullet(Weapons::BulletType bullet) const;
    const AttachmentData* FindAttachment(Weapons::AttachmentId attachment) const;
    const SkinData* FindSkin(SkinID skin) const;
    void RequireUnlock() const;
    void RequireOwnAttachment(Weapons::AttachmentId attachment) const;
    void RequireFittable(Weapons::AttachmentId attachment) const;
};

} // namespace Vexmoor::Data
