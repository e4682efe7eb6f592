/*
 * Turns weapons, attachments, props, achievement ids and the selected difficulty into
 * remote-configuration keys and reads their values through ServicesManager. The constant tables
 * pair an identifier with its keys; a getter walks its table from the front and hands the key it
 * finds, or null, to ReadInt or ReadFloat, which answer a null key with the fallback the getter
 * chose. Scores and difficulty multipliers skip the tables and read fixed keys directly. The code
 * here changes no state, so its getters may be called in any order.
 */
#include "game/services/RemoteEconomy.h"

#include <array>

#include "game/data/GameData.h"
#include "game/services/GamesServiceIds.h"
#include "game/services/ServicesManager.h"
#include "game/weapons/WeaponSettings.h"

namespace Vexmoor {

namespace {

using Weapons::AttachmentId;
using Weapons::BulletType;
using Weapons::WeaponType;

// Crossed on purpose. The remote configuration on the server keeps the values of these items under
// these keys: the C4 reads the grenade's ammunition key and the fragmentation grenade the C4's, and four
// of the five achievements read the reward key named after another one. Keep them crossed: "fixing" a
// key here would give an item the server's value of another.
constexpr const char* C4_BULLET_PRICE_KEY = "weapon_bullet_grenade_default_price";
// WEAPON_KEYS takes both this constant and the C4 one, so the two must change together: swapping
// one alone would leave both explosives reading the same key.
constexpr const char* FRAGMENTATION_GRENADE_BULLET_PRICE_KEY = "weapon_bullet_c4_default_price";
// This key and the three other crossed ones form a ring: city explorer reads zombie hunter's key,
// zombie hunter the gourmet's, the gourmet initiated's, and initiated city explorer's. Each key is
// used once, so no two achievements share a reward value.
constexpr const char* CITY_EXPLORER_REWARD_KEY = "achievement_zombie_hunter_reward";
constexpr const char* INITIATED_REWARD_KEY = "achievement_city_explorer_reward";
// Outside the ring: this is the one achievement whose key carries its own name.
constexpr const char* THE_FURY_REWARD_KEY = "achievement_the_fury_reward";
constexpr const char* THE_GOURMET_REWARD_KEY = "achievement_initiated_reward";
constexpr const char* ZOMBIE_HUNTER_REWARD_KEY = "achievement_the_gourmet_reward";

// The M4's grenades have a key of their own; every other bullet type of the M4 reads its default key.
constexpr const char* M4_GRENADE_PRICE_KEY = "weapon_bullet_m4_grenade_price";

// The keys of one weapon; null where it has none. The RPG reads the keys named after the bazooka (the
// Bazooka type itself has none), and the server spells a few ammunition keys as listed.
struct WeaponKeys
{
    // FindWeapon compares this field; a weapon should have one row, since the first match wins.
    WeaponType weapon;
    // Null makes GetWeaponPrice return NO_PRICE, which callers can tell apart from a price of 0.
    const char* price;
    // Read as a float, unlike the other three keys; null gives 0.
    const char* rentalTime;
    const char* rentalAmmo;
    // One key for whatever the weapon fires; the M4's grenades are the exception and are handled
    // in GetBulletPrice before the table is searched.
    const char* bulletPrice;
};

// The size is written out by hand. A row too many does not compile, but a row too few does: the
// last element is then zero-filled, with null keys and the weapon type whose value is 0. Change
// the count together with the rows. Rows may be partly null: the Katana has a price and a rental
// time but no ammunition keys, and the Beretta has only a bullet price.
constexpr std::array<WeaponKeys, 20> WEAPON_KEYS = {{
    {WeaponType::Katana, "weapon_katana_price", "weapon_rental_katana_time", nullptr, nullptr},
    {WeaponType::Chainsaw, "weapon_chainsaw_price", "weapon_rental_chainsaw_time",
     "weapon_rental_chainsaw_ammo", "weapon_bullet_chainsaw_default_price"},
    {WeaponType::Minigun, "weapon_minigun_price", "weapon_rental_minigun_time", "weapon_rental_minigun_ammo",
     "weapon_bullet_minigun_default_price"},
    {WeaponType::Ak47, "weapon_ak47_price", "weapon_rental_ak47_time", "weapon_rental_ak47_ammo",
     "weapon_bullet_ak47_default_price"},
    {WeaponType::Aa12, "weapon_aa12_price", "weapon_rental_aa12_time", "weapon_rental_aa12_ammo",
     "weapon_bullet_aa12_default_price"},
    {WeaponType::M4, "weapon_m4_price", "weapon_rental_m4_time", "weapon_rental_m4_ammo",
     "weapon_bullet_m4_default_price"},
    {WeaponType::Beretta, nullptr, nullptr, nullptr, "weapon_bullet_beretta_price"},
    {WeaponType::DesertEagle, "weapon_desert_eagle_price", "weapon_rental_desert_eagle_time",
     "weapon_rental_desert_eagle_ammo", "weapon_bullet_desert_default_eagle_price"},
    {WeaponType::DoubleBarrel, "weapon_double_barrel_price", "weapon_rental_double_barrel_time",
     "weapon_rental_double_barrel_ammo", "weapon_bullet_double_barrel_default_price"},
    {WeaponType::Magnum357, "weapon_magnum_357_price", "weapon_rental_magnum_357_time",
     "weapon_rental_magnum_357_ammo", "weapon_bullet_magnum_default_357_price"},
    {WeaponType::Plasma, "weapon_plasma_price", "weapon_rental_plasma_time", "weapon_rental_plasma_ammo",
     "weapon_bullet_plasma_default_price"},
    {WeaponType::Uzi, "weapon_uzi_price", "weapon_rental_uzi_time", "weapon_rental_uzi_ammo",
     "weapon_bullet_uzi_default_price"},
    {WeaponType::Shotgun, "weapon_shotgun_price", "weapon_rental_shotgun_time", "weapon_rental_shotgun_ammo",
     "weapon_bullet_shotgun_default_price"},
    {WeaponType::RPG, "weapon_bazooka_price", "weapon_rental_bazooka_time", "weapon_rental_bazooka_ammo",
     "weapon_bullet_bazooka_default_price"},
    {WeaponType::C4, nullptr, nullptr, nullptr, C4_BULLET_PRICE_KEY},
    {WeaponType::FragmentationGrenade, nullptr, nullptr, nullptr, FRAGMENTATION_GRENADE_BULLET_PRICE_KEY},
    {WeaponType::M60, "weapon_m60_price", "weapon_rental_m60_time", "weapon_rental_m60_ammo",
     "weapon_bullet_m60_default_price"},
    {WeaponType::Rambow, "weapon_bow_price", "weapon_rental_bow_time", "weapon_rental_bow_ammo",
     "weapon_bullet_bow_default_price"},
    {WeaponType::Glock, "weapon_glock_price", "weapon_rental_glock_time", "weapon_rental_glock_ammo",
     "weapon_bullet_glock_default_price"},
    {WeaponType::Vector, "weapon_vector_price", "weapon_rental_vector_time", "weapon_rental_vector_ammo",
     "weapon_bullet_vector_default_price"},
}};

// Unlike a weapon row, an attachment row has a single key, and GetAttachmentPrice searches the
// rows itself.
struct AttachmentKey
{
    AttachmentId attachment;
    const char* price;
};

// The keys are matched as spelled, and their spelling varies: the M4 and AA12 rows say
// "suppressor", the Uzi and Shotgun rows "supressor". Making them uniform would ask for different
// keys. As with WEAPON_KEYS, the count has to follow the rows, and an attachment left out is
// reported as having no price.
constexpr std::array<AttachmentKey, 26> ATTACHMENT_KEYS = {{
    {AttachmentId::MinigunLaserSight, "weapon_attachment_minigun_laser_price"},
    {AttachmentId::MinigunExtendedMag1, "weapon_attachment_minigun_magazine_1_price"},
    {AttachmentId::MinigunExtendedMag2, "weapon_attachment_minigun_magazine_2_price"},
    {AttachmentId::Ak47ExtendedMag, "weapon_attachment_ak47_magazine_1_price"},
    {AttachmentId::Ak47Bayonet, "weapon_attachment_ak47_bayoneta_price"},
    {AttachmentId::Ak47ExtendedMag2, "weapon_attachment_ak47_magazine_2_price"},
    {AttachmentId::Aa12ExtendedMag, "weapon_attachment_aa12_magazine_1_price"},
    {AttachmentId::Aa12Suppressor, "weapon_attachment_aa12_suppressor_price"},
    {AttachmentId::M4LaserSight, "weapon_attachment_m4_laser_price"},
    {AttachmentId::M4GrenadeLauncher, "weapon_attachment_m4_rocket_launcher_price"},
    {AttachmentId::M4Scope, "weapon_attachment_m4_scope_price"},
    {AttachmentId::M4Suppressor, "weapon_attachment_m4_suppressor_price"},
    {AttachmentId::M4ExtendedMag, "weapon_attachment_m4_magazine_price"},
    {AttachmentId::BerettaDoubleGun, "weapon_attachment_beretta_double_price"},
    {AttachmentId::BerettaSupressor, "weapon_attachment_beretta_supressor_price"},
    {AttachmentId::BerettaLaserSight, "weapon_attachment_beretta_laser_price"},
    {AttachmentId::DesertEagleDoubleGun, "weapon_attachment_desert_eagle_double_price"},
    {AttachmentId::DesertEagleSuppressor, "weapon_attachment_desert_eagle_supressor_price"},
    {AttachmentId::Magnum357DoubleGun, "weapon_attachment_magnum_double_price"},
    {AttachmentId::Magnum357Scope, "weapon_attachment_magnum_scope_price"},
    {AttachmentId::UziDoubleGun, "weapon_attachment_uzi_double_price"},
    {AttachmentId::UziSuppressor, "weapon_attachment_uzi_supressor_price"},
    {AttachmentId::UziLaserSight, "weapon_attachment_uzi_laser_price"},
    {AttachmentId::UziExtendedMag, "weapon_attachment_uzi_magazine_1_price"},
    {AttachmentId::ShotgunSuppressor, "weapon_attachment_shotgun_supressor_price"},
    {AttachmentId::GlockExtendedMag, "weapon_attachment_glock_magazine_1_price"},
}};

// Radar is the one prop with a key, so GetPropPrice tests for it directly instead of searching a
// table.
constexpr const char* RADAR_PRICE_KEY = "prop_radar_price";

// Joins the id by which the games service knows an achievement to the key of its coin reward.
struct AchievementKey
{
    // A view does not own its text, so the id must refer to a constant that lives as long as the
    // program.
    std::string_view id;
    const char* reward;
};

// The rows use the named key constants, not literals, so that the crossing is spelled out in one
// place, next to its explanation.
constexpr std::array<AchievementKey, 5> ACHIEVEMENT_KEYS = {{
    {GamesServiceIds::achievement_city_explorer, CITY_EXPLORER_REWARD_KEY},
    {GamesServiceIds::achievement_initiated, INITIATED_REWARD_KEY},
    {GamesServiceIds::achievement_the_fury, THE_FURY_REWARD_KEY},
    {GamesServiceIds::achievement_the_gourmet, THE_GOURMET_REWARD_KEY},
    {GamesServiceIds::achievement_zombie_hunter, ZOMBIE_HUNTER_REWARD_KEY},
}};

// The difficulty multipliers, in the order health, experience, damage, money.
struct DifficultyKeys
{
    const char* health;
    const char* experience;
    const char* damage;
    // The keys for this multiplier end in "gold", although the field is called money.
    const char* money;
};

// The initialisers go by position and all four fields have the same type, so two keys in the wrong
// order would still compile and silently exchange, say, health and damage.
constexpr DifficultyKeys NORMAL_KEYS = {"level_difficulty_normal_health",
                                        "level_difficulty_normal_experience",
                                        "level_difficulty_normal_damage", "level_difficulty_normal_gold"};
constexpr DifficultyKeys HARD_KEYS = {"level_difficulty_hard_health", "level_difficulty_hard_experience",
                                      "level_difficulty_hard_damage", "level_difficulty_hard_gold"};
constexpr DifficultyKeys EXTREME_KEYS = {"level_difficulty_extreme_health",
                                         "level_difficulty_extreme_experience",
                                         "level_difficulty_extreme_damage", "level_difficulty_extreme_gold"};

// The pointer refers to a constant table and stays valid for the whole run. Callers must test for
// null, which stands for a weapon without a row, such as the Bazooka.
const WeaponKeys* FindWeapon(WeaponType weapon)
{
    for (const WeaponKeys& keys : WEAPON_KEYS)
        if (keys.weapon == weapon) return &keys;
    return nullptr;
}

// The fallback covers only a null key. When there is a key, the result is whatever GetRemoteInt
// returns, so `missing` does not replace a value that could not be fetched.
int ReadInt(const char* key, int missing)
{
    return key != nullptr ? ServicesManager::GetRemoteInt(key) : missing;
}

// The same rule as ReadInt, for values that may have a fraction.
float ReadFloat(const char* key, float missing)
{
    return key != nullptr ? ServicesManager::GetRemoteFloat(key) : missing;
}

} // namespace

// An unlisted weapon and a listed one with a null price end the same way. The Beretta has a row,
// but its price is null, so the result is -1; the Katana reads "weapon_katana_price".
int RemoteEconomy::GetWeaponPrice(WeaponType weapon)
{
    const WeaponKeys* keys = FindWeapon(weapon);
    return ReadInt(keys != nullptr ? keys->price : nullptr, NO_PRICE);
}

// Only the type of the settings counts; a price authored in them would not be looked at.
int RemoteEconomy::GetWeaponPrice(const Weapons::WeaponSettings& weapon)
{
    return GetWeaponPrice(weapon.type);
}

// A weapon without a rental key gives 0, not NO_PRICE, so test the duration against 0 rather than
// -1.
float RemoteEconomy::GetWeaponRentalTime(WeaponType weapon)
{
    const WeaponKeys* keys = FindWeapon(weapon);
    return ReadFloat(keys != nullptr ? keys->rentalTime : nullptr, 0.0f);
}

// The Katana can have a rental time and still give 0 here, because its row has no ammunition key.
int RemoteEconomy::GetWeaponRentalAmmo(WeaponType weapon)
{
    const WeaponKeys* keys = FindWeapon(weapon);
    return ReadInt(keys != nullptr ? keys->rentalAmmo : nullptr, 0);
}

int RemoteEconomy::GetBulletPrice(WeaponType weapon, BulletType bullet)
{
    // Must come before the table search: the M4's row holds only its default key, which would
    // otherwise answer for grenades too. For another weapon the bullet type is ignored, so a
    // Shotgun asked for Grenade reads the shotgun's default key.
    if (weapon == WeaponType::M4 && bullet == BulletType::Grenade) return ReadInt(M4_GRENADE_PRICE_KEY, 0);
    const WeaponKeys* keys = FindWeapon(weapon);
    return ReadInt(keys != nullptr ? keys->bulletPrice : nullptr, 0);
}

// Searches for an exact id; the price belongs to the attachment alone, and the weapon it fits
// plays no part.
int RemoteEconomy::GetAttachmentPrice(AttachmentId attachment)
{
    for (const AttachmentKey& key : ATTACHMENT_KEYS)
        if (key.attachment == attachment) return ReadInt(key.price, NO_PRICE);
    return NO_PRICE;
}

int RemoteEconomy::GetPropPrice(Data::PropType prop)
{
    return prop == Data::PropType::Radar ? ReadInt(RADAR_PRICE_KEY, NO_PRICE) : NO_PRICE;
}

// The parameter is unnamed because the price does not depend on it; it keeps the signature in line
// with the other price getters.
int RemoteEconomy::GetSkinPrice(Data::SkinID)
{
    return SKIN_PRICE;
}

// The comparison is by content and case-sensitive, so an id from any string works. An unknown id
// gives -1, which must not be added to a wallet as if it were a reward.
int RemoteEconomy::GetAchievementReward(std::string_view id)
{
    for (const AchievementKey& key : ACHIEVEMENT_KEYS)
        if (key.id == id) return ReadInt(key.reward, NO_PRICE);
    return NO_PRICE;
}

// These keys are never null, so they go straight to ServicesManager, and there is no "no key"
// result here.
ScoreData RemoteEconomy::GetScoreData()
{
    ScoreData score;
    score.completed = ServicesManager::GetRemoteInt("score_completed_level_points");
    // "coint" here and "succesful" below are part of the keys; a corrected spelling would look up
    // another value.
    score.pickCoins = ServicesManager::GetRemoteInt("score_pick_coint_points");
    score.headshot = ServicesManager::GetRemoteInt("score_headshot_points");
    score.pickBox = ServicesManager::GetRemoteInt("score_pick_ammo_box_points");
    score.successfull = ServicesManager::GetRemoteInt("score_succesful_shots_points");
    score.killSpecial = ServicesManager::GetRemoteInt("score_kill_special_points");
    score.killNormal = ServicesManager::GetRemoteInt("score_kill_normal_points");
    return score;
}

Data::GameDifficultyStats RemoteEconomy::GetDifficultyStats()
{
    // The difficulty is looked up on each call, so a result kept by the caller goes stale when the
    // player selects another one.
    switch (Data::GameData::Difficulty()) {
    case Data::GameDifficulty::Normal:
        // The normal multipliers are whole numbers.
        return Data::GameDifficultyStats(
            static_cast<float>(ServicesManager::GetRemoteInt(NORMAL_KEYS.health)),
            static_cast<float>(ServicesManager::GetRemoteInt(NORMAL_KEYS.experience)),
            static_cast<float>(ServicesManager::GetRemoteInt(NORMAL_KEYS.damage)),
            static_cast<float>(ServicesManager::GetRemoteInt(NORMAL_KEYS.money)));
    // Hard and Extreme are read as floats, so a multiplier such as 1.5 keeps its fraction. The
    // arguments follow the order of DifficultyKeys.
    case Data::GameDifficulty::Hard:
        return Data::GameDifficultyStats(ServicesManager::GetRemoteFloat(HARD_KEYS.health),
                                         ServicesManager::GetRemoteFloat(HARD_KEYS.experience),
                                         ServicesManager::GetRemoteFloat(HARD_KEYS.damage),
                                         ServicesManager::GetRemoteFloat(HARD_KEYS.money));
    case Data::GameDifficulty::Extreme:
        return Data::GameDifficultyStats(ServicesManager::GetRemoteFloat(EXTREME_KEYS.health),
                                         ServicesManager::GetRemoteFloat(EXTREME_KEYS.experience),
                                         ServicesManager::GetRemoteFloat(EXTREME_KEYS.damage),
                                         ServicesManager::GetRemoteFloat(EXTREME_KEYS.money));
    // A difficulty without keys reads nothing and gets default-constructed stats, so a newly added
    // one needs its own case.
    default:
        return {};
    }
}

} // namespace Vexmoor
