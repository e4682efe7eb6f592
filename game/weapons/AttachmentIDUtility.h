#pragma once

#include "game/weapons/AttachmentId.h"
#include "game/weapons/WeaponType.h"

namespace Vexmoor::Weapons {

// The weapon that owns an attachment id. Blocks: Chainsaw 1 to 999, then one block of 1000 per weapon
// from the Minigun (1000) to the Plasma (13000 to 13999); 14000 to 14999 belongs to no weapon; AWM
// 15000 to 15099; Knife 16000 to 16099. Everything else (0, negative ids, 15100 to 15999, above
// 16099) belongs to no weapon.
class AttachmentIDUtility
{
public:
    AttachmentIDUtility() = delete;

    // The weapon of the block holding the id; None outside every block.
    static WeaponType IdToWeaponType(AttachmentId attachment);
    // True when the id lies in that weapon's block (always false for a weapon without a block).
    static bool IsWeaponAttachment(WeaponType weapon, AttachmentId attachment);
    // min <= id < max.
    static bool Contain(AttachmentId id, AttachmentId min, AttachmentId max);
};

} // namespace Vexmoor::Weapons
