#include "game/weapons/BulletSettings.h"

namespace Vexmoor::Weapons {

void BulletSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "type", type);
    engine::Field(visitor, "attachment", attachment);
    engine::Field(visitor, "maxAmmo", maxAmmo);
    engine::Field(visitor, "bulletsCountForBuy", bulletsCountForBuy);
}

} // namespace Vexmoor::Weapons
