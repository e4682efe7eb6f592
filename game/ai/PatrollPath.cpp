/*
 * Passes a path's weight and its two end references to the field visitor after the base fields;
 * neither end is checked, so either may be unset.
 */
#include "game/ai/PatrollPath.h"

#include "engine/core/FieldVisitor.h"
#include "game/ai/TravelPoint.h"
#include "game/enemies/SpawnPoint.h"

namespace Vexmoor {

PatrollPath::PatrollPath() = default;
PatrollPath::~PatrollPath() = default;

void PatrollPath::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_rate", m_rate);
    engine::Field(visitor, "m_startPoint", m_startPoint);
    engine::Field(visitor, "m_endPoint", m_endPoint);
}

} // namespace Vexmoor
