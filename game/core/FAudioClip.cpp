/*
 * Passes the three path parts to a field visitor as separate strings, after the base asset's own
 * fields.
 */
#include "game/core/FAudioClip.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

void FAudioClip::VisitFields(engine::FieldVisitor& visitor)
{
    ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "folder", folder);
    engine::Field(visitor, "type", type);
    engine::Field(visitor, "sound", sound);
}

} // namespace Vexmoor
