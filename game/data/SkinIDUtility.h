#pragma once

#include <vector>

#include "game/data/SkinID.h"
#include "game/weapons/WeaponType.h"

namespace Vexmoor::Data {

// Which weapon a skin dresses.
class SkinIDUtility
{
public:
    SkinIDUtility() = delete;

    // M4 for M4_01 and M4_02; None for every other value.
    static Weapons::WeaponType SkinToWeaponType(SkinID skin);
    // SkinToWeaponType(skin) == weapon (so None is a skin of the weapon None).
    static bool IsWeaponSkin(Weapons::WeaponType weapon, SkinID skin);
    // A new list of the skins of the weapon, in declaration order (None, M4_01, M4_02).
    static std::vector<SkinID> GetWeaponKins(Weapons::WeaponType weapon);
};

} // namespace Vexmoor::Data
