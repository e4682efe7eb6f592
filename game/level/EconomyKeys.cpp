/*
 * Maps weapons, attachments, props and difficulties to the string keys under which their economy
 * values are looked up. The weapon getters share one table, KeysOf, and each picks its own field
 * out of the row it finds; attachments and props are mapped directly, and a difficulty fills a
 * struct of four keys in one call. No value is read here and no state changes. The strings are
 * literals, so a returned pointer stays valid for the whole run. An item without a key gives null,
 * or false for a difficulty, and the caller has to test for that.
 */
#include "game/level/EconomyKeys.h"

namespace Vexmoor {

namespace {
using Weapons::AttachmentId;
using Weapons::WeaponType;

// The four keys of one weapon; null where the weapon has none.
struct WeaponKeys
{
    // Null for the Beretta, C4 and the fragmentation grenade, whose rows hold only an ammunition
    // key.
    const char* price;
    // Set in exactly the rows that have a price key.
    const char* rentalTime;
    // Can be null where rentalTime is set: the katana has a rental time but no rental ammunition,
    // so the two must be tested separately.
    const char* rentalAmmo;
    // The one ammunition key of the row, null only for the katana. A row has no room for a second
    // bullet type, which is why BulletPrice treats the M4's grenade apart.
    const char* bulletPrice;
};

// Finds the row of a weapon, or null for a weapon without one. The pointer refers to a static
// constant, so callers may hold it and must not free it.
const WeaponKeys* KeysOf(WeaponType weapon)
{
    // The rows are static because their addresses leave the function; as plain locals they would
    // be gone once it returned.
    static constexpr WeaponKeys KATANA{"weapon_katana_price", "weapon_rental_katana_time", nullptr, nullptr};
    static constexpr WeaponKeys CHAINSAW{"weapon_chainsaw_price", "weapon_rental_chainsaw_time",
                                         "weapon_rental_chainsaw_ammo",
                                         "weapon_bullet_chainsaw_default_price"};
    static constexpr WeaponKeys MINIGUN{"weapon_minigun_price", "weapon_rental_minigun_time",
                                        "weapon_rental_minigun_ammo", "weapon_bullet_minigun_default_price"};
    static constexpr WeaponKeys AK47{"weapon_ak47_price", "weapon_rental_ak47_time",
                                     "weapon_rental_ak47_ammo", "weapon_bullet_ak47_default_price"};
    static constexpr WeaponKeys AA12{"weapon_aa12_price", "weapon_rental_aa12_time",
                                     "weapon_rental_aa12_ammo", "weapon_bullet_aa12_default_price"};
    static constexpr WeaponKeys M4{"weapon_m4_price", "weapon_rental_m4_time", "weapon_rental_m4_ammo",
                                   "weapon_bullet_m4_default_price"};
    // A row can exist and still hold no price: WeaponPrice for the Beretta finds this row and
    // returns its null, the same answer as for a weapon without a row.
    static constexpr WeaponKeys BERETTA{nullptr, nullptr, nullptr, "weapon_bullet_beretta_price"};
    // The word order of the ammunition key differs from the other rows ("desert_default_eagle",
    // and "magnum_default_357" below), so the keys cannot be assembled from a weapon name and have
    // to be written out.
    static constexpr WeaponKeys DESERT_EAGLE{"weapon_desert_eagle_price", "weapon_rental_desert_eagle_time",
                                             "weapon_rental_desert_eagle_ammo",
                                             "weapon_bullet_desert_default_eagle_price"};
    static constexpr WeaponKeys DOUBLE_BARREL{
        "weapon_double_barrel_price", "weapon_rental_double_barrel_time", "weapon_rental_double_barrel_ammo",
        "weapon_bullet_double_barrel_default_price"};
    static constexpr WeaponKeys MAGNUM{"weapon_magnum_357_price", "weapon_rental_magnum_357_time",
                                       "weapon_rental_magnum_357_ammo",
                                       "weapon_bullet_magnum_default_357_price"};
    static constexpr WeaponKeys PLASMA{"weapon_plasma_price", "weapon_rental_plasma_time",
                                       "weapon_rental_plasma_ammo", "weapon_bullet_plasma_default_price"};
    static constexpr WeaponKeys UZI{"weapon_uzi_price", "weapon_rental_uzi_time", "weapon_rental_uzi_ammo",
                                    "weapon_bullet_uzi_default_price"};
    static constexpr WeaponKeys SHOTGUN{"weapon_shotgun_price", "weapon_rental_shotgun_time",
                                        "weapon_rental_shotgun_ammo", "weapon_bullet_shotgun_default_price"};
    static constexpr WeaponKeys RPG{"weapon_bazooka_price", "weapon_rental_bazooka_time",
                                    "weapon_rental_bazooka_ammo", "weapon_bullet_bazooka_default_price"};
    static constexpr WeaponKeys C4{nullptr, nullptr, nullptr, "weapon_bullet_grenade_default_price"};
    static constexpr WeaponKeys GRENADE{nullptr, nullptr, nullptr, "weapon_bullet_c4_default_price"};
    static constexpr WeaponKeys M60{"weapon_m60_price", "weapon_rental_m60_time", "weapon_rental_m60_ammo",
                                    "weapon_bullet_m60_default_price"};
    static constexpr WeaponKeys BOW{"weapon_bow_price", "weapon_rental_bow_time", "weapon_rental_bow_ammo",
                                    "weapon_bullet_bow_default_price"};
    static constexpr WeaponKeys GLOCK{"weapon_glock_price", "weapon_rental_glock_time",
                                      "weapon_rental_glock_ammo", "weapon_bullet_glock_default_price"};
    static constexpr WeaponKeys VECTOR{"weapon_vector_price", "weapon_rental_vector_time",
                                       "weapon_rental_vector_ammo", "weapon_bullet_vector_default_price"};
    switch (weapon) {
    case WeaponType::Katana:
        return &KATANA;
    case WeaponType::Chainsaw:
        return &CHAINSAW;
    case WeaponType::Minigun:
        return &MINIGUN;
    case WeaponType::Ak47:
        return &AK47;
    case WeaponType::Aa12:
        return &AA12;
    case WeaponType::M4:
        return &M4;
    case WeaponType::Beretta:
        return &BERETTA;
    case WeaponType::DesertEagle:
        return &DESERT_EAGLE;
    case WeaponType::DoubleBarrel:
        return &DOUBLE_BARREL;
    case WeaponType::Magnum357:
        return &MAGNUM;
    case WeaponType::Plasma:
        return &PLASMA;
    case WeaponType::Uzi:
        return &UZI;
    case WeaponType::Shotgun:
        return &SHOTGUN;
    case WeaponType::RPG:
        return &RPG;
    case WeaponType::C4:
        return &C4;
    case WeaponType::FragmentationGrenade:
        return &GRENADE;
    case WeaponType::M60:
        return &M60;
    case WeaponType::Rambow:
        return &BOW;
    case WeaponType::Glock:
        return &GLOCK;
    case WeaponType::Vector:
        return &VECTOR;
    // Weapon types without a case end here, for example AWM and Knife, which the level director's
    // default weapon list contains.
    default:
        return nullptr;
    }
}
} // namespace

// Null has two sources, a weapon without a row and a row without a price, and the caller cannot
// tell them apart. The other weapon getters work the same way.
const char* EconomyKeys::WeaponPrice(WeaponType weapon)
{
    const WeaponKeys* keys = KeysOf(weapon);
    return keys != nullptr ? keys->price : nullptr;
}

const char* EconomyKeys::WeaponRentalTime(WeaponType weapon)
{
    const WeaponKeys* keys = KeysOf(weapon);
    return keys != nullptr ? keys->rentalTime : nullptr;
}

const char* EconomyKeys::WeaponRentalAmmo(WeaponType weapon)
{
    const WeaponKeys* keys = KeysOf(weapon);
    return keys != nullptr ? keys->rentalAmmo : nullptr;
}

const char* EconomyKeys::BulletPrice(WeaponType weapon, Weapons::BulletType bullet)
{
    // Tested before the table, since the row of the M4 holds only its default ammunition. The M4
    // with Grenade gives "weapon_bullet_m4_grenade_price" and with another bullet
    // "weapon_bullet_m4_default_price"; the shotgun with Grenade ignores the bullet and gives
    // "weapon_bullet_shotgun_default_price".
    if (weapon == WeaponType::M4 && bullet == Weapons::BulletType::Grenade)
        return "weapon_bullet_m4_grenade_price";
    const WeaponKeys* keys = KeysOf(weapon);
    return keys != nullptr ? keys->bulletPrice : nullptr;
}

// The keys are matched as literal text, so their spelling counts: the AA12 and the M4 use
// "suppressor", while the Beretta, Desert Eagle, Uzi and shotgun use "supressor". Changing a
// spelling changes which value is looked up.
const char* EconomyKeys::AttachmentPrice(AttachmentId attachment)
{
    switch (attachment) {
    case AttachmentId::MinigunLaserSight:
        return "weapon_attachment_minigun_laser_price";
    case AttachmentId::MinigunExtendedMag1:
        return "weapon_attachment_minigun_magazine_1_price";
    case AttachmentId::MinigunExtendedMag2:
        return "weapon_attachment_minigun_magazine_2_price";
    case AttachmentId::Ak47ExtendedMag:
        return "weapon_attachment_ak47_magazine_1_price";
    case AttachmentId::Ak47Bayonet:
        return "weapon_attachment_ak47_bayoneta_price";
    case AttachmentId::Ak47ExtendedMag2:
        return "weapon_attachment_ak47_magazine_2_price";
    case AttachmentId::Aa12ExtendedMag:
        return "weapon_attachment_aa12_magazine_1_price";
    case AttachmentId::Aa12Suppressor:
        return "weapon_attachment_aa12_suppressor_price";
    case AttachmentId::M4LaserSight:
        return "weapon_attachment_m4_laser_price";
    case AttachmentId::M4GrenadeLauncher:
        return "weapon_attachment_m4_rocket_launcher_price";
    case AttachmentId::M4Scope:
        return "weapon_attachment_m4_scope_price";
    case AttachmentId::M4Suppressor:
        return "weapon_attachment_m4_suppressor_price";
    case AttachmentId::M4ExtendedMag:
        return "weapon_attachment_m4_magazine_price";
    case AttachmentId::BerettaDoubleGun:
        return "weapon_attachment_beretta_double_price";
    case AttachmentId::BerettaSupressor:
        return "weapon_attachment_beretta_supressor_price";
    case AttachmentId::BerettaLaserSight:
        return "weapon_attachment_beretta_laser_price";
    case AttachmentId::DesertEagleDoubleGun:
        return "weapon_attachment_desert_eagle_double_price";
    case AttachmentId::DesertEagleSuppressor:
        return "weapon_attachment_desert_eagle_supressor_price";
    case AttachmentId::Magnum357DoubleGun:
        return "weapon_attachment_magnum_double_price";
    case AttachmentId::Magnum357Scope:
        return "weapon_attachment_magnum_scope_price";
    case AttachmentId::UziDoubleGun:
        return "weapon_attachment_uzi_double_price";
    case AttachmentId::UziSuppressor:
        return "weapon_attachment_uzi_supressor_price";
    case AttachmentId::UziLaserSight:
        return "weapon_attachment_uzi_laser_price";
    case AttachmentId::UziExtendedMag:
        return "weapon_attachment_uzi_magazine_1_price";
    case AttachmentId::ShotgunSuppressor:
        return "weapon_attachment_shotgun_supressor_price";
    case AttachmentId::GlockExtendedMag:
        return "weapon_attachment_glock_magazine_1_price";
    // An attachment without a case has no price key; a newly added one stays here until it gets
    // its own case.
    default:
        return nullptr;
    }
}

const char* EconomyKeys::PropPrice(Data::PropType prop)
{
    return prop == Data::PropType::Radar ? "prop_radar_price" : nullptr;
}

// Writes `keys` only when it returns true. On false the struct keeps whatever it held before, so
// the caller must not read it then.
bool EconomyKeys::Difficulty(Data::GameDifficulty difficulty, DifficultyKeys& keys)
{
    switch (difficulty) {
    case Data::GameDifficulty::Normal:
        // The strings fill the struct by position: health, experience, damage, money, the last
        // being the "gold" key. All four fields have one type, so reordering them in the struct
        // would still compile and swap the multipliers silently.
        keys = {"level_difficulty_normal_health", "level_difficulty_normal_experience",
                "level_difficulty_normal_damage", "level_difficulty_normal_gold"};
        return true;
    case Data::GameDifficulty::Hard:
        keys = {"level_difficulty_hard_health", "level_difficulty_hard_experience",
                "level_difficulty_hard_damage", "level_difficulty_hard_gold"};
        return true;
    case Data::GameDifficulty::Extreme:
        keys = {"level_difficulty_extreme_health", "level_difficulty_extreme_experience",
                "level_difficulty_extreme_damage", "level_difficulty_extreme_gold"};
        return true;
    default:
        return false;
    }
}

} // namespace Vexmoor
