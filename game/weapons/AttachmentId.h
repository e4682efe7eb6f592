/*
 * Gives each attachment a fixed number and pairs that number with a text name. The enum and the
 * name table are two hand-kept lists that must agree, and the number alone decides which weapon an
 * attachment belongs to.
 */
#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Weapons {

// Attachment identifiers, in one numeric block per weapon (see AttachmentIDUtility for the blocks).
// The saved game stores these numbers.
enum class AttachmentId : std::int32_t
{
    // The default of AttachmentSettings::id. The first block starts at 1, which keeps 0 free of an
    // owner.
    None = 0,
    Chainsaw_R = 1,
    MinigunLaserSight = 1000,
    MinigunExtendedMag1 = 1001,
    MinigunExtendedMag2 = 1002,
    Ak47ExtendedMag = 2000,
    Ak47Bayonet = 2001,
    // Numbers within a block do not group by kind: this magazine follows the bayonet at 2001. The
    // kind comes from AttachmentSettings::type.
    Ak47ExtendedMag2 = 2002,
    Aa12ExtendedMag = 3000,
    Aa12Suppressor = 3001,
    M4LaserSight = 4000,
    M4GrenadeLauncher = 4001,
    M4Scope = 4002,
    M4Suppressor = 4003,
    M4ExtendedMag = 4004,
    M4HoloSight = 4005,
    BerettaDoubleGun = 5000,
    BerettaSupressor = 5001,
    BerettaLaserSight = 5002,
    DesertEagleDoubleGun = 6000,
    DesertEagleSuppressor = 6001,
    DoubleBarrel_R = 7000,
    Magnum357DoubleGun = 8000,
    Magnum357Scope = 8001,
    UziDoubleGun = 9000,
    UziSuppressor = 9001,
    UziLaserSight = 9002,
    UziExtendedMag = 9003,
    ShotgunSuppressor = 10000,
    RPGSight = 11000,
    C4_R = 12000,
    Plasma_R = 13000,
    PlasmaMagazine = 13001,
    PlasmaBouncer = 13002,
    // Lies in the range without a weapon, so IdToWeaponType gives None and IsWeaponAttachment is
    // false for every weapon.
    GlockExtendedMag = 14000,
    // This block is only 100 wide: a further id must stay below 15100 to resolve to AWM.
    AWMScope = 15000,
    KnifeThrower = 16000,
};

} // namespace Vexmoor::Weapons

template <> struct engine::EnumNames<Vexmoor::Weapons::AttachmentId>
{
    // A new enumerator needs its own row here with the same number; the compiler does not compare
    // the two lists.
    static constexpr EnumEntry entries[] = {
        {"None", 0},
        {"Chainsaw_R", 1},
        {"MinigunLaserSight", 1000},
        {"MinigunExtendedMag1", 1001},
        {"MinigunExtendedMag2", 1002},
        {"Ak47ExtendedMag", 2000},
        {"Ak47Bayonet", 2001},
        {"Ak47ExtendedMag2", 2002},
        {"Aa12ExtendedMag", 3000},
        {"Aa12Suppressor", 3001},
        {"M4LaserSight", 4000},
        {"M4GrenadeLauncher", 4001},
        {"M4Scope", 4002},
        {"M4Suppressor", 4003},
        {"M4ExtendedMag", 4004},
        {"M4HoloSight", 4005},
        {"BerettaDoubleGun", 5000},
        {"BerettaSupressor", 5001},
        {"BerettaLaserSight", 5002},
        {"DesertEagleDoubleGun", 6000},
        {"DesertEagleSuppressor", 6001},
        {"DoubleBarrel_R", 7000},
        {"Magnum357DoubleGun", 8000},
        {"Magnum357Scope", 8001},
        {"UziDoubleGun", 9000},
        {"UziSuppressor", 9001},
        {"UziLaserSight", 9002},
        {"UziExtendedMag", 9003},
        {"ShotgunSuppressor", 10000},
        {"RPGSight", 11000},
        {"C4_R", 12000},
        {"Plasma_R", 13000},
        {"PlasmaMagazine", 13001},
        {"PlasmaBouncer", 13002},
        {"GlockExtendedMag", 14000},
        {"AWMScope", 15000},
        {"KnifeThrower", 16000},
    };
};
