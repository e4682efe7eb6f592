/*
 * Hands both saved fields of a skin record to a visitor by name.
 */
#include "game/data/SkinData.h"

namespace Vexmoor::Data {

void SkinData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "id", id);
    engine::Field(visitor, "isUnlock", isUnlock);
}

} // namespace Vexmoor::Data
