#pragma once

#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "game/data/SkinID.h"
#include "game/weapons/AttachmentId.h"
#include "game/weapons/AttachmentSettings.h"
#include "game/weapons/BulletSettings.h"
#include "game/weapons/BulletType.h"
#include "game/weapons/WeaponClass.h"
#include "game/weapons/WeaponType.h"

namespace Vexmoor::Data {
class WeaponData;
}

namespace Vexmoor::Weapons {

// The definition asset of one weapon, as far as the saved game and the coin economy use it: its
// identity, its ammunition kinds and attachments, and the saved-record operations that add the
// definition's caps (maximum ammunition, one attachment per slot).
//
// The record operations act on the weapon's record in the current game (GameData, made when
// missing), so that they always reach the record of the game loaded now; without a GameData they throw
// engine::InvalidOperationException. The record's own errors (locked weapon, attachment of another
// weapon, attachment not bought) pass through.
class WeaponSettings : public engine::ScriptableAsset
{
public:
    WeaponType type = WeaponType::None;
    WeaponClass weaponClass = WeaponClass::None;
    std::vector<BulletSettings> bullets;
    std::vector<AttachmentSettings> attachments;

    // Owned, or rented with the rental running / the negation.
    bool IsUnlock() const;
    bool IsLock() const { return !IsUnlock(); }
    // Marks the weapon owned (the Default ammunition with it) and, when the weapon lists a Default
    // ammunition, adds its bulletsCountForBuy capped at its maxAmmo; the M4 also gets its Grenade
    // ammunition unlocked (no bullets added).
    void Unlock();
    void UnlockBullet(BulletType bullet);
    bool IsUnlockBullet(BulletType bullet) const;
    // Adds carried bullets, capped at that kind's maxAmmo (a kind the weapon does not list is ignored).
    void AddBullets(BulletType bullet, int count);
    // Carried bullets of the kind (0 when missing or locked).
    int GetBullets(BulletType bullet) const;
    // The first ammunition entry of the kind, or null.
    const BulletSettings* GetBulletByType(BulletType bullet) const;

    // Unlocks the attachment in the record, then fits it within its slot (as EnableAttachment).
    void UnlockAttachment(AttachmentId attachment);
    bool IsUnlockAttachment(AttachmentId attachment) const;
    // Fits the attachment, first removing every other attachment of its slot from the fitted list.
    void EnableAttachment(AttachmentId attachment);
    // The slot of the first attachment with the id; -1 when none.
    int AttachmentIDToSlot(AttachmentId attachment) const;
    // The ids of all the weapon's attachments of the slot, in order (the enable flag ignored).
    std::vector<AttachmentId> GetAttachmentsIDBySlot(int slot) const;

    void UnlockSkin(Data::SkinID skin);
    void ChangeSkin(Data::SkinID skin);

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    Data::WeaponData& Record() const;
};

} // namespace Vexmoor::Weapons
