#pragma once

#include "game/weapons/AttachmentId.h"
#include "game/weapons/BulletType.h"

namespace Vexmoor::Weapons {

// One ammunition kind of a weapon definition: the fields the saved game and the store read.
struct BulletSettings
{
    BulletType type = BulletType::Default;
    // The attachment that must be bought before the store offers this ammunition; None for always.
    AttachmentId attachment = AttachmentId::None;
    // Cap of the carried ammunition of this kind.
    int maxAmmo = 0;
    // Bullets granted by one purchase and by unlocking the weapon.
    int bulletsCountForBuy = 0;

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor::Weapons
