/*
 * Reports the colour to a field visitor under the key "m_color", after the fields of the Script
 * base.
 */
#include "game/core/DebugDrawBounds.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

DebugDrawBounds::DebugDrawBounds() = default;
DebugDrawBounds::~DebugDrawBounds() = default;

void DebugDrawBounds::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_color", m_color);
}

} // namespace Vexmoor
