/*
 * Holds a whole older save in memory: SaveGame is the root, and the small records before it are
 * the values of those pairs where one key needs several values. Members start empty, zero, false
 * or at a named default, so a field that the visitor leaves alone keeps that start value. The
 * types do not tie the lengths of paired lists together; code that walks a pair by index must stay
 * within the shorter list.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/GameDifficulty.h"
#include "game/data/PropType.h"
#include "game/services/legacy/LevelID.h"
#include "game/weapons/AttachmentId.h"
#include "game/weapons/BulletType.h"
#include "game/weapons/WeaponType.h"

namespace Vexmoor::Data::Legacy {

// The records of the older save format. Its dictionaries are pairs of parallel lists: a key list and
// a value list of the same stem, pair i being element i of each.

// One weapon's ammunition per bullet type.
struct BulletData
{
    // With two types and ammo {30, 12}, the 12 belongs to the second type.
    std::vector<Weapons::BulletType> type;
    std::vector<float> ammo;
    void VisitFields(engine::FieldVisitor& visitor);
};

// The value type where one key has several numbers: unlocked bullets per weapon, and unlocked or
// completed levels per difficulty. The elements are plain integers, so the type does not restrict
// them to known enum values.
struct IntList
{
    std::vector<std::int32_t> elements;
    void VisitFields(engine::FieldVisitor& visitor);
};

// The value type for the skins unlocked under one key, each given by name.
struct StringList
{
    std::vector<std::string> elements;
    void VisitFields(engine::FieldVisitor& visitor);
};

// The points of one difficulty, level by level; the difficulty itself is the matching entry of
// levelPointsKeys.
struct LevelPointsData
{
    std::vector<LevelID> level;
    std::vector<std::uint32_t> points;
    void VisitFields(engine::FieldVisitor& visitor);
};

// The finish times of one difficulty, found through levelFinishTimeKeys in the same way.
struct LevelFinishTimeData
{
    std::vector<LevelID> level;
    std::vector<float> time;
    void VisitFields(engine::FieldVisitor& visitor);
};

// The kills of one weapon split up by the text in zombie: counts {5, 7} mean 12 kills in total for
// that weapon.
struct WeaponKillsData
{
    std::vector<std::string> zombie;
    std::vector<std::uint32_t> count;
    void VisitFields(engine::FieldVisitor& visitor);
};

// The older saved game, field names and order as it was written. `language` holds the engine's
// language code as a plain number (any code, named or not).
struct SaveGame
{
    std::string version;
    std::vector<Weapons::WeaponType> bulletsKeys;
    std::vector<BulletData> bulletValues;
    std::vector<Weapons::WeaponType> unlockWeapon;
    std::vector<Weapons::AttachmentId> unlockAttachment;
    std::vector<Weapons::AttachmentId> enableAttachment;
    // None until a save supplies a weapon.
    Weapons::WeaponType currentWeapon = Weapons::WeaponType::None;
    std::vector<Weapons::WeaponType> unlockBulletKeys;
    std::vector<IntList> unlockBulletValues;
    std::vector<Weapons::WeaponType> enableBulletKeys;
    std::vector<Weapons::BulletType> enableBulletValues;
    // The skin lists are keyed by plain 32-bit numbers, whereas the other weapon and attachment
    // lists use the enums, so comparing the two needs a cast.
    std::vector<std::int32_t> unlockWeaponSkinKeys;
    std::vector<StringList> unlockWeaponSkinValues;
    std::vector<std::int32_t> unlockAttachmentSkinKeys;
    std::vector<StringList> unlockAttachmentSkinValues;
    std::vector<std::int32_t> enableWeaponSkinKeys;
    std::vector<std::string> enableWeaponSkinValues;
    std::vector<std::int32_t> enableAttachmentSkinKeys;
    std::vector<std::string> enableAttachmentSkinValues;
    // The three prop lists have no keys; a prop may stand in several of them, as nothing here
    // makes them exclude each other.
    std::vector<PropType> unlockProp;
    std::vector<PropType> enableProp;
    std::vector<PropType> destroyedProp;
    std::vector<Weapons::WeaponType> rentalWeaponsKeys;
    std::vector<std::int64_t> rentalWeaponValues;
    std::vector<Weapons::WeaponType> weaponUseTimeKeys;
    std::vector<std::int64_t> weaponUseTimeValues;
    // Shots and successful shots have key lists of their own, so one weapon can sit at different
    // positions in the two. Look it up in each list separately instead of reusing an index.
    std::vector<Weapons::WeaponType> weaponShotsKeys;
    std::vector<std::uint64_t> weaponShotsValues;
    std::vector<Weapons::WeaponType> weaponSuccesfulShotsKeys;
    std::vector<std::uint64_t> weaponSuccesfulShotsValues;
    // Pairing on two levels: weaponKillsKeys[i] gives the weapon, and inside weaponKillsValues[i]
    // entry j of count goes with entry j of zombie.
    std::vector<Weapons::WeaponType> weaponKillsKeys;
    std::vector<WeaponKillsData> weaponKillsValues;
    std::vector<Weapons::WeaponType> weaponHeadshotKillsKeys;
    std::vector<std::uint32_t> weaponHeadshotKillsValues;
    std::vector<Weapons::AttachmentId> attachmentUseTimeKeys;
    std::vector<std::int64_t> attachmentUseTimeValues;
    bool turretDestroy = false;
    float musicVolume = 0.0f;
    float uiVolume = 0.0f;
    float sfxVolume = 0.0f;
    bool musicMute = false;
    bool uiMute = false;
    bool sfxMute = false;
    std::int32_t money = 0;
    std::int32_t playerLevel = 0;
    std::int32_t experience = 0;
    float sensibility = 0.0f;
    bool autoShot = false;
    std::int32_t spentMoney = 0;
    GameDifficulty currentDifficulty = GameDifficulty::Normal;
    std::int64_t totalGameTime = 0;
    std::vector<std::string> unlockPlayerSkin;
    std::string enablePlayerSkin;
    std::int32_t language = 0;
    std::vector<std::string> achievements;
    std::vector<std::string> notificationAchievements;
    // The unlocked and completed levels are plain numbers inside an IntList, while the points and
    // finish times below keep them as LevelID.
    std::vector<GameDifficulty> unlockLevelsKeys;
    std::vector<IntList> unlockLevelsValues;
    std::vector<GameDifficulty> completedLevelsKeys;
    std::vector<IntList> completedLevelsValues;
    std::vector<GameDifficulty> levelPointsKeys;
    std::vector<LevelPointsData> levelPointsValues;
    std::vector<GameDifficulty> levelFinishTimeKeys;
    std::vector<LevelFinishTimeData> levelFinishTimeValues;
    std::vector<std::string> rewardStartTimeKeys;
    std::vector<std::int64_t> rewardStartTimeValues;
    // A level counts as played by being in this list; there is no flag beside it.
    std::vector<LevelID> isLevelWasPlayed;
    std::int32_t textureQuality = 0;
    bool enableShadows = false;
    std::int32_t frameRate = 0;
    std::vector<std::string> uiNewsKeys;
    std::vector<bool> uiNewsValues;

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor::Data::Legacy
