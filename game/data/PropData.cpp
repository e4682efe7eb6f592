/*
 * Hands both saved fields of a gadget record to a visitor by name.
 */
#include "game/data/PropData.h"

namespace Vexmoor::Data {

void PropData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "id", id);
    engine::Field(visitor, "isUnlock", isUnlock);
}

} // namespace Vexmoor::Data
