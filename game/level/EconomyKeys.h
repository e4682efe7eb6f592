#pragma once

#include "game/data/GameDifficulty.h"
#include "game/data/PropType.h"
#include "game/weapons/AttachmentId.h"
#include "game/weapons/BulletType.h"
#include "game/weapons/WeaponType.h"

namespace Vexmoor {

// The remote-configuration keys of the economy values, by item; null for an item without a key
// (its getter then answers its default without reading anything). Some keys are crossed or named
// after another item (the RPG reads the bazooka's keys, C4 and the fragmentation grenade read each
// other's ammunition key): the keys are what the configuration holds.
class EconomyKeys
{
public:
    EconomyKeys() = delete;

    static const char* WeaponPrice(Weapons::WeaponType weapon);
    static const char* WeaponRentalTime(Weapons::WeaponType weapon);
    static const char* WeaponRentalAmmo(Weapons::WeaponType weapon);
    // `bullet` matters only for the M4 (its grenade has a key of its own).
    static const char* BulletPrice(Weapons::WeaponType weapon, Weapons::BulletType bullet);
    static const char* AttachmentPrice(Weapons::AttachmentId attachment);
    static const char* PropPrice(Data::PropType prop);

    // The four multiplier keys of a difficulty (health, experience, damage, money); false for a
    // difficulty without keys.
    struct DifficultyKeys
    {
        const char* health;
        const char* experience;
        const char* damage;
        const char* money;
    };
    static bool Difficulty(Data::GameDifficulty difficulty, DifficultyKeys& keys);
};

} // namespace Vexmoor
