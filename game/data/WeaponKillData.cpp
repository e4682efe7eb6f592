/*
 * Hands an enemy kind's id and its kill count to a visitor by name.
 */
#include "game/data/WeaponKillData.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Data {

void WeaponKillData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "target", target);
    engine::Field(visitor, "count", count);
}

} // namespace Vexmoor::Data
