/*
 * Resolves an attachment id to its weapon by scanning a table of number ranges, and answers
 * ownership questions from that result. Contain is a separate range test that uses the same
 * convention of an excluded upper end.
 */
#include "game/weapons/AttachmentIDUtility.h"

#include <cstdint>

namespace Vexmoor::Weapons {

namespace {

struct Block
{
    std::int32_t first;
    std::int32_t end; // one past the last id
    WeaponType weapon;
};

// Ranges must not overlap, as the first match wins. Neighbours share a boundary: 999 is Chainsaw,
// 1000 already Minigun.
constexpr Block BLOCKS[] = {
    {1, 1000, WeaponType::Chainsaw},       {1000, 2000, WeaponType::Minigun},
    {2000, 3000, WeaponType::Ak47},        {3000, 4000, WeaponType::Aa12},
    {4000, 5000, WeaponType::M4},          {5000, 6000, WeaponType::Beretta},
    {6000, 7000, WeaponType::DesertEagle}, {7000, 8000, WeaponType::DoubleBarrel},
    {8000, 9000, WeaponType::Magnum357},   {9000, 10000, WeaponType::Uzi},
    {10000, 11000, WeaponType::Shotgun},   {11000, 12000, WeaponType::RPG},
    {12000, 13000, WeaponType::C4},        {13000, 14000, WeaponType::Plasma},
    {15000, 15100, WeaponType::AWM},       {16000, 16100, WeaponType::Knife},
};

} // namespace

WeaponType AttachmentIDUtility::IdToWeaponType(AttachmentId attachment)
{
    const auto id = static_cast<std::int32_t>(attachment);
    for (const Block& block : BLOCKS)
        if (id >= block.first && id < block.end) return block.weapon;
    return WeaponType::None;
}

bool AttachmentIDUtility::IsWeaponAttachment(WeaponType weapon, AttachmentId attachment)
{
    // None is ruled out first; otherwise id 0, which resolves to None, would count as owned by
    // None.
    return weapon != WeaponType::None && IdToWeaponType(attachment) == weapon;
}

bool AttachmentIDUtility::Contain(AttachmentId id, AttachmentId min, AttachmentId max)
{
    // With min equal to max nothing is contained.
    return id >= min && id < max;
}

} // namespace Vexmoor::Weapons
