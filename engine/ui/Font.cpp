/*
 * Hands the font's own fields to the visitor by name, after those of its base.
 */
#include "engine/ui/Font.h"

#include "engine/core/FieldVisitor.h"

namespace engine {

void Font::VisitFields(FieldVisitor& visitor)
{
    ScriptableAsset::VisitFields(visitor);
    Field(visitor, "pointSize", m_pointSize);
    Field(visitor, "lineHeight", m_lineHeight);
    Field(visitor, "material", m_material);
}

} // namespace engine
