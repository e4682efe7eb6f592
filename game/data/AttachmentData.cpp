/*
 * Passes the attachment's id and unlock flag to a field visitor by name.
 */
#include "game/data/AttachmentData.h"

namespace Vexmoor::Data {

void AttachmentData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "id", id);
    engine::Field(visitor, "isUnlock", isUnlock);
}

} // namespace Vexmoor::Data
