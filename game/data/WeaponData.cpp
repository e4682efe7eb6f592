/*
 * Applies changes to one weapon's saved record and answers questions about it. Nearly everything
 * hangs on IsUnlock, which joins permanent ownership with the rental clock, so an answer can
 * change as time passes without any call. Ammunition, attachments and skins share one pattern: a
 * linear search finds the record, and unlocking appends one when the search fails. The fitted
 * attachments are a separate list of ids, changed only after the Require checks have passed.
 * Ammunition counts also report their changes through OnChangeBullets.
 */
#include "game/data/WeaponData.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "game/data/AttachmentLockException.h"
#include "game/data/InvalidAttachmentException.h"
#include "game/data/WeaponLockException.h"
#include "game/weapons/AttachmentIDUtility.h"

namespace Vexmoor::Data {

using Weapons::AttachmentId;
using Weapons::AttachmentIDUtility;
using Weapons::BulletType;

bool WeaponData::IsUnlock() const
{
    // Ownership is tested first, so the rental window matters only for a weapon that was not
    // bought.
    return isUnlock || rental.IsRental();
}

void WeaponData::Unlock()
{
    // The flag must be set before UnlockBullet, whose RequireUnlock would otherwise throw for a
    // weapon with no running rental.
    isUnlock = true;
    UnlockBullet(BulletType::Default);
}

void WeaponData::Rental(float duration)
{
    // A running rental is not extended: a second call before its end does nothing, while one after
    // the end opens a new window from now.
    if (!IsUnlock()) rental.Rental(duration);
}

void WeaponData::UnlockBullet(BulletType bullet)
{
    RequireUnlock();
    BulletData* record = FindBullet(bullet);
    // Appending can move the other records in memory, so the pointer is taken from the new element
    // and pointers from earlier searches must not be kept.
    if (record == nullptr) record = &bullets.emplace_back(bullet);
    record->Unlock();
}

bool WeaponData::IsUnlockBullet(BulletType bullet) const
{
    const BulletData* record = FindBullet(bullet);
    return IsUnlock() && record != nullptr && record->IsUnlock();
}

int WeaponData::GetBullets(BulletType bullet) const
{
    const BulletData* record = FindBullet(bullet);
    // Only the record's own lock counts here, so the ammunition stays readable after a rental has
    // ended, while IsUnlockBullet already answers false.
    return record != nullptr && record->IsUnlock() ? record->Count() : 0;
}

void WeaponData::AddBullets(BulletType bullet, int count, int max)
{
    BulletData* record = FindBullet(bullet);
    if (record == nullptr || record->IsLock()) return;
    record->Add(count, max);
    // Handlers get a reference into bullets, valid only until that vector grows.
    OnChangeBullets.Invoke(*record);
}

void WeaponData::DiscountBullet(BulletType bullet, int count, int max)
{
    BulletData* record = FindBullet(bullet);
    if (record == nullptr || record->IsLock()) return;
    if (record->Discount(count, max)) OnChangeBullets.Invoke(*record);
}

void WeaponData::UnlockAttachment(AttachmentId attachment)
{
    // The id is checked before the lock, so a foreign id on a locked weapon throws
    // InvalidAttachmentException, not WeaponLockException.
    RequireOwnAttachment(attachment);
    RequireUnlock();
    for (AttachmentData& record : attachments)
        if (record.Equals(attachment)) {
            record.Unlock();
            return;
        }
    attachments.emplace_back(attachment).Unlock();
}

bool WeaponData::IsUnlockAttachment(AttachmentId attachment) const
{
    RequireOwnAttachment(attachment);
    const AttachmentData* record = FindAttachment(attachment);
    return IsUnlock() && record != nullptr && record->IsUnlock();
}

void WeaponData::EnableAttachment(AttachmentId attachment, std::span<const AttachmentId> slotsAttachments)
{
    RequireFittable(attachment);
    // With B fitted and A requested from a slot of A and B, B is erased and A appended. The span
    // must not view enableAttachments itself, because the erases shift that vector during the
    // walk.
    for (AttachmentId other : slotsAttachments)
        std::erase(enableAttachments, other);
    if (std::find(enableAttachments.begin(), enableAttachments.end(), attachment) == enableAttachments.end())
        enableAttachments.push_back(attachment);
}

void WeaponData::DisableAttachment(AttachmentId attachment)
{
    RequireFittable(attachment);
    std::erase(enableAttachments, attachment);
}

bool WeaponData::IsEnableAttachment(AttachmentId attachment) const
{
    // The lock answers before the id is checked, so a locked weapon gives false even for a foreign
    // id. The fitted list itself is kept and counts again once the weapon is unlocked.
    if (!IsUnlock()) return false;
    RequireOwnAttachment(attachment);
    return std::find(enableAttachments.begin(), enableAttachments.end(), attachment) !=
           enableAttachments.end();
}

bool WeaponData::IsDisableAttachment(AttachmentId attachment) const
{
    if (!IsUnlock()) return true;
    RequireOwnAttachment(attachment);
    return std::find(enableAttachments.begin(), enableAttachments.end(), attachment) ==
           enableAttachments.end();
}

void WeaponData::UnlockSkin(SkinID skin)
{
    RequireUnlock();
    for (SkinData& record : skins)
        if (record.Equals(skin)) {
            record.Unlock();
            return;
        }
    skins.emplace_back(skin).Unlock();
}

bool WeaponData::IsUnlockSkin(SkinID skin) const
{
    const SkinData* record = FindSkin(skin);
    return IsUnlock() && record != nullptr && record->IsUnlock();
}

void WeaponData::ChangeSkin(SkinID skin)
{
    RequireUnlock();
    // None has no need of a record in skins, so it is handled before the search.
    if (skin == SkinID::None) {
        selectedSkin = skin;
        return;
    }
    const SkinData* record = FindSkin(skin);
    if (record != nullptr && record->IsUnlock()) selectedSkin = skin;
}

void WeaponData::Rise()
{
    // While the weapon is locked the call is dropped without an exception, unlike the changes
    // guarded by RequireUnlock.
    if (IsUnlock()) stats.Rise();
}

void WeaponData::Lower()
{
    if (IsUnlock()) stats.Lower();
}

void WeaponData::AddShot(bool isSuccsefull)
{
    if (IsUnlock()) stats.AddShot(isSuccsefull);
}

void WeaponData::AddHeadshot()
{
    if (IsUnlock()) stats.AddHeadshot();
}

void WeaponData::AddKill(std::string_view target)
{
    if (IsUnlock()) stats.AddKill(target);
}

BulletData* WeaponData::FindBullet(BulletType bullet)
{
    // The first match wins; UnlockBullet appends only after this search fails, so it never adds a
    // second record for a kind.
    for (BulletData& record : bullets)
        if (record.Equals(bullet)) return &record;
    return nullptr;
}

const BulletData* WeaponData::FindBullet(BulletType bullet) const
{
    for (const BulletData& record : bullets)
        if (record.Equals(bullet)) return &record;
    return nullptr;
}

const AttachmentData* WeaponData::FindAttachment(AttachmentId attachment) const
{
    for (const AttachmentData& record : attachments)
        if (record.Equals(attachment)) return &record;
    return nullptr;
}

const SkinData* WeaponData::FindSkin(SkinID skin) const
{
    for (const SkinData& record : skins)
        if (record.Equals(skin)) return &record;
    return nullptr;
}

void WeaponData::RequireUnlock() const
{
    if (!IsUnlock()) throw WeaponLockException(id);
}

void WeaponData::RequireOwnAttachment(AttachmentId attachment) const
{
    if (!AttachmentIDUtility::IsWeaponAttachment(id, attachment))
        throw InvalidAttachmentException(id, attachment);
}

void WeaponData::RequireFittable(AttachmentId attachment) const
{
    // The lock is tested before the id here, the reverse of UnlockAttachment, so a foreign id on a
    // locked weapon throws WeaponLockException.
    RequireUnlock();
    RequireOwnAttachment(attachment);
    const AttachmentData* record = FindAttachment(attachment);
    if (record == nullptr || record->IsLock()) throw AttachmentLockException(attachment);
}

void WeaponData::VisitFields(engine::FieldVisitor& visitor)
{
    // OnChangeBullets is left out, so handlers are not part of the visited data.
    engine::Field(visitor, "id", id);
    engine::Field(visitor, "selectedBullet", selectedBullet);
    engine::Field(visitor, "isUnlock", isUnlock);
    engine::Field(visitor, "selectedSkin", selectedSkin);
    engine::Field(visitor, "rental", rental);
    engine::Field(visitor, "stats", stats);
    engine::Field(visitor, "enableAttachments", enableAttachments);
    engine::Field(visitor, "bullets", bullets);
    engine::Field(visitor, "attachments", attachments);
    engine::Field(visitor, "skins", skins);
}

} // namespace Vexmoor::Data
