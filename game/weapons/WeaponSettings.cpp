#include "game/weapons/WeaponSettings.h"

#include "engine/core/Exceptions.h"
#include "engine/core/FieldVisitor.h"
#include "game/data/GameData.h"
#include "game/data/WeaponData.h"

namespace Vexmoor::Weapons {

Data::WeaponData& WeaponSettings::Record() const
{
    Data::GameData* gameData = Data::GameData::Instance();
    if (gameData == nullptr)
        throw engine::InvalidOperationException("WeaponSettings: no game data holds the progress of " +
                                                name());
    return gameData->GetWeapon(type);
}

bool WeaponSettings::IsUnlock() const
{
    return Record().IsUnlock();
}

void WeaponSettings::Unlock()
{
    Data::WeaponData& record = Record();
    record.Unlock();
    if (const BulletSettings* bullet = GetBulletByType(BulletType::Default))
        record.AddBullets(BulletType::Default, bullet->bulletsCountForBuy, bullet->maxAmmo);
    if (type == WeaponType::M4) record.UnlockBullet(BulletType::Grenade);
}

void WeaponSettings::UnlockBullet(BulletType bullet)
{
    Record().UnlockBullet(bullet);
}

bool WeaponSettings::IsUnlockBullet(BulletType bullet) const
{
    return Record().IsUnlockBullet(bullet);
}

void WeaponSettings::AddBullets(BulletType bullet, int count)
{
    if (const BulletSettings* settings = GetBulletByType(bullet))
        Record().AddBullets(bullet, count, settings->maxAmmo);
}

int WeaponSettings::GetBullets(BulletType bullet) const
{
    return Record().GetBullets(bullet);
}

const BulletSettings* WeaponSettings::GetBulletByType(BulletType bullet) const
{
    for (const BulletSettings& settings : bullets)
        if (settings.type == bullet) return &settings;
    return nullptr;
}

void WeaponSettings::UnlockAttachment(AttachmentId attachment)
{
    Record().UnlockAttachment(attachment);
    EnableAttachment(attachment);
}

bool WeaponSettings::IsUnlockAttachment(AttachmentId attachment) const
{
    return Record().IsUnlockAttachment(attachment);
}

void WeaponSettings::EnableAttachment(AttachmentId attachment)
{
    const std::vector<AttachmentId> slot = GetAttachmentsIDBySlot(AttachmentIDToSlot(attachment));
    Record().EnableAttachment(attachment, slot);
}

int WeaponSettings::AttachmentIDToSlot(AttachmentId attachment) const
{
    for (const AttachmentSettings& settings : attachments)
        if (settings.id == attachment) return settings.slot;
    return -1;
}

std::vector<AttachmentId> WeaponSettings::GetAttachmentsIDBySlot(int slot) const
{
    std::vector<AttachmentId> ids;
    for (const AttachmentSettings& settings : attachments)
        if (settings.slot == slot) ids.push_back(settings.id);
    return ids;
}

void WeaponSettings::UnlockSkin(Data::SkinID skin)
{
    Record().UnlockSkin(skin);
}

void WeaponSettings::ChangeSkin(Data::SkinID skin)
{
    Record().ChangeSkin(skin);
}

void WeaponSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "type", type);
    engine::Field(visitor, "weaponClass", weaponClass);
    engine::Field(visitor, "bullets", bullets);
    engine::Field(visitor, "attachments", attachments);
}

} // namespace Vexmoor::Weapons
