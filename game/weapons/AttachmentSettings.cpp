#include "game/weapons/AttachmentSettings.h"

namespace Vexmoor::Weapons {

void AttachmentSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "id", id);
    engine::Field(visitor, "type", type);
    engine::Field(visitor, "slot", slot);
    engine::Field(visitor, "enable", enable);
}

} // namespace Vexmoor::Weapons
