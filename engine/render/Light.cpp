/*
 * Extends the Behaviour fields with the light's own, so that one visitor pass covers both, base
 * fields first.
 */
#include "engine/render/Light.h"

#include "engine/core/FieldVisitor.h"

namespace engine {

void Light::VisitFields(FieldVisitor& visitor)
{
    Behaviour::VisitFields(visitor);
    Field(visitor, "type", m_type);
    Field(visitor, "color", m_color);
    Field(visitor, "intensity", m_intensity);
    Field(visitor, "range", m_range);
    Field(visitor, "spotAngle", m_spotAngle);
}

} // namespace engine
