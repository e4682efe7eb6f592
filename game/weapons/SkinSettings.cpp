/*
 * Hands a skin's id, icon and two materials to a field visitor, each under its own member name.
 */
#include "game/weapons/SkinSettings.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Weapons {

void SkinSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "id", id);
    engine::Field(visitor, "icon", icon);
    engine::Field(visitor, "material", material);
    engine::Field(visitor, "storeMaterial", storeMaterial);
}

} // namespace Vexmoor::Weapons
