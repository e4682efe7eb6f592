/*
 * Passes the point's rate, its weight in the choice, to the field visitor after the base fields.
 */
#include "game/world/ItemSpawnPoint.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

ItemSpawnPoint::ItemSpawnPoint() = default;
ItemSpawnPoint::~ItemSpawnPoint() = default;

void ItemSpawnPoint::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "rate", rate);
}

} // namespace Vexmoor
