/*
 * Describes the older save format field by field: each VisitFields hands its members, under their
 * stored names, to a visitor that gets them by reference and so can read or replace them.
 * SaveGame::VisitFields is the root; some of its lists hold the small records, whose own
 * VisitFields describe their content. Paired lists are visited one after the other and their
 * lengths are not compared, so a key list and its value list can differ in length afterwards.
 */
#include "game/services/legacy/SaveGame.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Data::Legacy {

namespace {

// A list of booleans (std::vector<bool> hands out no references to its elements).
void BooleansField(engine::FieldVisitor& visitor, std::string_view name, std::vector<bool>& values)
{
    // Without a count the function leaves at once: the values keep what they held and EndArray is
    // not called.
    std::optional<std::size_t> count = visitor.BeginArray(name, values.size());
    if (!count) return;
    // Fits the list to the count before the loop. A list of 2 given a count of 5 gains three false
    // entries; a count of 0 empties it.
    values.resize(*count);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The element travels through a local bool that Field can take by reference. Without the
        // store after the call, a value set by the visitor would be lost.
        bool value = values[i];
        engine::Field(visitor, {}, value);
        values[i] = value;
    }
    visitor.EndArray();
}

} // namespace

// Entry i of type and entry i of ammo belong together, so code that changes one list has to change
// the other in the same place.
void BulletData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "type", type);
    engine::Field(visitor, "ammo", ammo);
}

// Wraps a list of numbers in a record with one named field, which is how SaveGame stores a list of
// lists.
void IntList::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "elements", elements);
}

void StringList::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "elements", elements);
}

// Entry i of points is the score for entry i of level.
void LevelPointsData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "level", level);
    engine::Field(visitor, "points", points);
}

// Laid out like LevelPointsData, but the paired number is a float.
void LevelFinishTimeData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "level", level);
    engine::Field(visitor, "time", time);
}

// The key is text, unlike the enum keys of the other paired records here.
void WeaponKillsData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "zombie", zombie);
    engine::Field(visitor, "count", count);
}

// The strings are the names in the stored document, so they must stay as they are even if a member
// is renamed: a save written under the old name would no longer match. A new member has to be
// listed here too, since a field that is not passed on is neither read nor written.
void SaveGame::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "version", version);
    engine::Field(visitor, "bulletsKeys", bulletsKeys);
    engine::Field(visitor, "bulletValues", bulletValues);
    engine::Field(visitor, "unlockWeapon", unlockWeapon);
    engine::Field(visitor, "unlockAttachment", unlockAttachment);
    engine::Field(visitor, "enableAttachment", enableAttachment);
    engine::Field(visitor, "currentWeapon", currentWeapon);
    // Two shapes of value stand side by side: an unlock entry is a list of numbers for one weapon,
    // an enable entry is a single bullet type for it.
    engine::Field(visitor, "unlockBulletKeys", unlockBulletKeys);
    engine::Field(visitor, "unlockBulletValues", unlockBulletValues);
    engine::Field(visitor, "enableBulletKeys", enableBulletKeys);
    engine::Field(visitor, "enableBulletValues", enableBulletValues);
    // The skins follow the same split: a list of names per key for what is unlocked, one name per
    // key for what is enabled.
    engine::Field(visitor, "unlockWeaponSkinKeys", unlockWeaponSkinKeys);
    engine::Field(visitor, "unlockWeaponSkinValues", unlockWeaponSkinValues);
    engine::Field(visitor, "unlockAttachmentSkinKeys", unlockAttachmentSkinKeys);
    engine::Field(visitor, "unlockAttachmentSkinValues", unlockAttachmentSkinValues);
    engine::Field(visitor, "enableWeaponSkinKeys", enableWeaponSkinKeys);
    engine::Field(visitor, "enableWeaponSkinValues", enableWeaponSkinValues);
    engine::Field(visitor, "enableAttachmentSkinKeys", enableAttachmentSkinKeys);
    engine::Field(visitor, "enableAttachmentSkinValues", enableAttachmentSkinValues);
    engine::Field(visitor, "unlockProp", unlockProp);
    engine::Field(visitor, "enableProp", enableProp);
    engine::Field(visitor, "destroyedProp", destroyedProp);
    engine::Field(visitor, "rentalWeaponsKeys", rentalWeaponsKeys);
    engine::Field(visitor, "rentalWeaponValues", rentalWeaponValues);
    engine::Field(visitor, "weaponUseTimeKeys", weaponUseTimeKeys);
    engine::Field(visitor, "weaponUseTimeValues", weaponUseTimeValues);
    engine::Field(visitor, "weaponShotsKeys", weaponShotsKeys);
    engine::Field(visitor, "weaponShotsValues", weaponShotsValues);
    // The spelling "Succesful" is part of the stored name and has to be kept.
    engine::Field(visitor, "weaponSuccesfulShotsKeys", weaponSuccesfulShotsKeys);
    engine::Field(visitor, "weaponSuccesfulShotsValues", weaponSuccesfulShotsValues);
    // A kills entry is itself a record of paired lists, while a headshot entry is a single number
    // per weapon.
    engine::Field(visitor, "weaponKillsKeys", weaponKillsKeys);
    engine::Field(visitor, "weaponKillsValues", weaponKillsValues);
    engine::Field(visitor, "weaponHeadshotKillsKeys", weaponHeadshotKillsKeys);
    engine::Field(visitor, "weaponHeadshotKillsValues", weaponHeadshotKillsValues);
    engine::Field(visitor, "attachmentUseTimeKeys", attachmentUseTimeKeys);
    engine::Field(visitor, "attachmentUseTimeValues", attachmentUseTimeValues);
    engine::Field(visitor, "turretDestroy", turretDestroy);
    engine::Field(visitor, "musicVolume", musicVolume);
    engine::Field(visitor, "uiVolume", uiVolume);
    engine::Field(visitor, "sfxVolume", sfxVolume);
    engine::Field(visitor, "musicMute", musicMute);
    engine::Field(visitor, "uiMute", uiMute);
    engine::Field(visitor, "sfxMute", sfxMute);
    engine::Field(visitor, "money", money);
    engine::Field(visitor, "playerLevel", playerLevel);
    engine::Field(visitor, "experience", experience);
    engine::Field(visitor, "sensibility", sensibility);
    engine::Field(visitor, "autoShot", autoShot);
    engine::Field(visitor, "spentMoney", spentMoney);
    engine::Field(visitor, "currentDifficulty", currentDifficulty);
    engine::Field(visitor, "totalGameTime", totalGameTime);
    engine::Field(visitor, "unlockPlayerSkin", unlockPlayerSkin);
    engine::Field(visitor, "enablePlayerSkin", enablePlayerSkin);
    engine::Field(visitor, "language", language);
    engine::Field(visitor, "achievements", achievements);
    engine::Field(visitor, "notificationAchievements", notificationAchievements);
    engine::Field(visitor, "unlockLevelsKeys", unlockLevelsKeys);
    engine::Field(visitor, "unlockLevelsValues", unlockLevelsValues);
    engine::Field(visitor, "completedLevelsKeys", completedLevelsKeys);
    engine::Field(visitor, "completedLevelsValues", completedLevelsValues);
    engine::Field(visitor, "levelPointsKeys", levelPointsKeys);
    engine::Field(visitor, "levelPointsValues", levelPointsValues);
    engine::Field(visitor, "levelFinishTimeKeys", levelFinishTimeKeys);
    engine::Field(visitor, "levelFinishTimeValues", levelFinishTimeValues);
    engine::Field(visitor, "rewardStartTimeKeys", rewardStartTimeKeys);
    engine::Field(visitor, "rewardStartTimeValues", rewardStartTimeValues);
    // A list of levels, in spite of a name that reads like a single flag.
    engine::Field(visitor, "isLevelWasPlayed", isLevelWasPlayed);
    engine::Field(visitor, "textureQuality", textureQuality);
    engine::Field(visitor, "enableShadows", enableShadows);
    engine::Field(visitor, "frameRate", frameRate);
    engine::Field(visitor, "uiNewsKeys", uiNewsKeys);
    // Goes through the helper because the elements of this list cannot be passed by reference.
    BooleansField(visitor, "uiNewsValues", uiNewsValues);
}

} // namespace Vexmoor::Data::Legacy
