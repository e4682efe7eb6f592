/*
 * Hands the inherited fields to the visitor first, then the key list.
 */
#include "game/core/LanguageAsset.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

void LanguageAsset::VisitFields(engine::FieldVisitor& visitor)
{
    ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "keys", keys);
}

} // namespace Vexmoor
