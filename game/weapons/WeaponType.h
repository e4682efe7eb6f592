/*
 * Defines the numbered weapon kinds and, beside them, the table that gives each number its text
 * name. The two lists are written by hand and must agree: a new kind needs an enumerator and an
 * entry with the same number.
 */
#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Weapons {

// The weapon kinds. The saved game stores these numbers; 18 is not used, and Glock has no weapon class.
enum class WeaponType : std::int32_t
{
    None = 0,
    Knife = 1,
    Katana = 2,
    Chainsaw = 3,
    Minigun = 4,
    Ak47 = 5,
    Aa12 = 6,
    M4 = 7,
    Beretta = 8,
    DesertEagle = 9,
    DoubleBarrel = 10,
    Magnum357 = 11,
    Plasma = 12,
    Uzi = 13,
    Shotgun = 14,
    RPG = 15,
    C4 = 16,
    FragmentationGrenade = 17,
    // The number is written out because 17 is followed by a gap; renumbering would make existing
    // saves point at a different weapon.
    M60 = 19,
    Rambow = 20,
    Glock = 21,
    Vector = 22,
    GrenadePractice = 23,
    Turret = 24,
    AWM = 25,
    CatWeapon = 26,
    Bazooka = 27,
};

} // namespace Vexmoor::Weapons

template <> struct engine::EnumNames<Vexmoor::Weapons::WeaponType>
{
    // Match on the number, not the position: M60 sits at index 18 but carries 19.
    static constexpr EnumEntry entries[] = {
        {"None", 0},
        {"Knife", 1},
        {"Katana", 2},
        {"Chainsaw", 3},
        {"Minigun", 4},
        {"Ak47", 5},
        {"Aa12", 6},
        {"M4", 7},
        {"Beretta", 8},
        {"DesertEagle", 9},
        {"DoubleBarrel", 10},
        {"Magnum357", 11},
        {"Plasma", 12},
        {"Uzi", 13},
        {"Shotgun", 14},
        {"RPG", 15},
        {"C4", 16},
        {"FragmentationGrenade", 17},
        {"M60", 19},
        {"Rambow", 20},
        {"Glock", 21},
        {"Vector", 22},
        {"GrenadePractice", 23},
        {"Turret", 24},
        {"AWM", 25},
        {"CatWeapon", 26},
        {"Bazooka", 27},
    };
};
