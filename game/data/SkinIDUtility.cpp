/*
 * Ties skins to weapons through one switch, on which both the test and the list rest. A new skin
 * needs a case there and an entry in the SkinID name table, which the list walks.
 */
#include "game/data/SkinIDUtility.h"

namespace Vexmoor::Data {

using Weapons::WeaponType;

WeaponType SkinIDUtility::SkinToWeaponType(SkinID skin)
{
    switch (skin) {
    case SkinID::M4_01:
    case SkinID::M4_02:
        return WeaponType::M4;
    default:
        return WeaponType::None;
    }
}

bool SkinIDUtility::IsWeaponSkin(WeaponType weapon, SkinID skin)
{
    return SkinToWeaponType(skin) == weapon;
}

std::vector<SkinID> SkinIDUtility::GetWeaponKins(WeaponType weapon)
{
    std::vector<SkinID> skins;
    for (const engine::EnumEntry& entry : engine::EnumNames<SkinID>::entries) {
        const auto skin = static_cast<SkinID>(entry.value);
        if (IsWeaponSkin(weapon, skin)) skins.push_back(skin);
    }
    return skins;
}

} // namespace Vexmoor::Data
