/*
 * Describes the base fields, then the variant names; the warmed-up flag is not a field.
 */
#include "engine/content/ShaderVariantCollection.h"

#include "engine/core/FieldVisitor.h"

namespace engine {

void ShaderVariantCollection::VisitFields(FieldVisitor& visitor)
{
    ScriptableAsset::VisitFields(visitor);
    Field(visitor, "variants", variants);
}

} // namespace engine
