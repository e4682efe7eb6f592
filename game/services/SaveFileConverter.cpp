/*
 * Carries an old save over into the current game data in two stages. The constructor parses the
 * text; Convert then replays the old progress on a copy of the current record, using the player
 * settings for limits and weapon definitions, and replaces the real record at the end. Weapons are
 * unlocked first, because the ammunition and attachment steps skip weapons that are still locked.
 */
#include "game/services/SaveFileConverter.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/JsonRecord.h"
#include "game/core/Script.h"
#include "game/data/EnumText.h"
#include "game/data/GameData.h"
#include "game/data/InternalGameData.h"
#include "game/data/PlayerSettings.h"
#include "game/weapons/AttachmentIDUtility.h"
#include "game/weapons/WeaponSettings.h"

namespace Vexmoor::Services {

using Data::InternalGameData;
using Data::PropType;
using Data::WeaponData;
using Weapons::AttachmentId;
using Weapons::AttachmentIDUtility;
using Weapons::BulletType;
using Weapons::WeaponSettings;
using Weapons::WeaponType;

namespace {

// An old ammunition amount as a whole number of bullets to add: truncated; nothing for amounts that
// are not positive numbers.
std::optional<int> WholeAmmunition(float amount)
{
    // NaN and infinity are ruled out first; amounts below 1, such as 0.9, would truncate to no
    // bullets at all.
    if (!std::isfinite(amount) || amount < 1.0f) return std::nullopt;
    // As a float the int maximum rounds up to 2147483648, so >= is needed: that value no longer
    // fits an int, while the next smaller float, 2147483520, does.
    if (amount >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(amount);
}

// Walks two levels of paired lists: weapon types with their bullet data, then bullet types with
// their amounts.
void ConvertAmmunition(const Data::Legacy::SaveGame& old, const Data::PlayerSettings& settings,
                       InternalGameData& data)
{
    SaveFileConverter::EachDictionary(
        old.bulletsKeys, old.bulletValues, [&](WeaponType type, const Data::Legacy::BulletData& bullets) {
            const WeaponSettings* weapon = settings.GetWeaponSettings(type);
            WeaponData& record = data.GetWeapon(type);
            if (Script::IsDebugBuild()) engine::Debug::Log("Convert Weapon: " + Data::EnumText(type));
            SaveFileConverter::EachDictionary(
                bullets.type, bullets.ammo, [&](BulletType bullet, float amount) {
                    const Weapons::BulletSettings* kind =
                        weapon != nullptr ? weapon->GetBulletByType(bullet) : nullptr;
                    const std::optional<int> count = WholeAmmunition(amount);
                    // Skips a bullet kind the weapon's settings do not list (or a weapon without
                    // settings), a weapon that is not owned, and an amount under one bullet.
                    if (kind == nullptr || !record.IsUnlock() || !count) return;
                    record.UnlockBullet(bullet);
                    // Adds to what the copied record already holds, with the kind's maximum passed
                    // as the limit; converting twice would add the bullets twice.
                    record.AddBullets(bullet, *count, kind->maxAmmo);
                });
        });
}

void ConvertAttachments(const Data::Legacy::SaveGame& old, const Data::PlayerSettings& settings,
                        InternalGameData& data)
{
    // Purchases are replayed before fittings, since the second loop accepts only attachments that
    // the record already shows as unlocked.
    for (AttachmentId attachment : old.unlockAttachment) {
        const WeaponType weapon = AttachmentIDUtility::IdToWeaponType(attachment);
        if (weapon == WeaponType::None) continue;
        WeaponData& record = data.GetWeapon(weapon);
        if (record.IsUnlock()) record.UnlockAttachment(attachment);
    }
    for (AttachmentId attachment : old.enableAttachment) {
        const WeaponType weapon = AttachmentIDUtility::IdToWeaponType(attachment);
        const WeaponSettings* definition = settings.GetWeaponSettings(weapon);
        if (weapon == WeaponType::None || definition == nullptr) continue;
        WeaponData& record = data.GetWeapon(weapon);
        if (!record.IsUnlock() || !record.IsUnlockAttachment(attachment)) continue;
        // The record also receives the ids the weapon lists for the same slot as this attachment.
        record.EnableAttachment(
            attachment, definition->GetAttachmentsIDBySlot(definition->AttachmentIDToSlot(attachment)));
    }
}

} // namespace

SaveFileConverter::SaveFileConverter(std::string_view data, const Data::PlayerSettings& playerSettings)
    : m_saveGame(engine::JsonRecord::Parse<Data::Legacy::SaveGame>(data)), m_playerSettings(&playerSettings)
{
}

void SaveFileConverter::Convert(Data::GameData& gameData) const
{
    const Data::Legacy::SaveGame& old = m_saveGame;
    const Data::PlayerSettings& settings = *m_playerSettings;
    // Work on a copy: if a later step throws, the copy is dropped and gameData is untouched.
    InternalGameData data = gameData.data();

    // The rank limit is the number of entries in the experience table, clamped before the cast so
    // that it cannot overflow an int.
    const int maxLevel = static_cast<int>(
        std::min<std::size_t>(settings.experienceTable.size(), std::numeric_limits<int>::max()));
    data.player.SetForceLevelAndMoney(old.money, old.playerLevel, settings.maxMoney, maxLevel);
    for (WeaponType weapon : old.unlockWeapon)
        data.GetWeapon(weapon).Unlock();
    // Follows the unlock loop, so the old current weapon is selected after the old purchases are
    // in place.
    data.ChangeWeapon(old.currentWeapon);
    ConvertAmmunition(old, settings, data);
    ConvertAttachments(old, settings, data);
    for (PropType prop : old.unlockProp)
        data.GetProp(prop).Unlock();
    for (PropType prop : old.enableProp)
        data.EnableProp(prop);
    for (const std::string& id : old.achievements)
        data.GetAchievement(id).Delivered();

    gameData.ReplaceData(std::move(data));
    // These settings live outside the copied record, so they are set only once the commit has gone
    // through.
    Data::GameData::SetAutoShot(old.autoShot);
    Data::GameData::SetSensibility(old.sensibility);
    Data::GameData::SetAudioVolume(old.musicVolume);
}

} // namespace Vexmoor::Services
