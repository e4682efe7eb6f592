/*
 * Draws a distance from m_radius for each drop and hands it to ItemUtility with two transforms:
 * the start gives the hop's origin, the thrower's own gives the landing side and up axis.
 */
#include "game/world/ItemThrower.h"

#include "engine/core/FieldVisitor.h"
#include "game/world/ItemUtility.h"

namespace Vexmoor {

ItemThrower::ItemThrower() = default;
ItemThrower::~ItemThrower() = default;

void ItemThrower::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_startPosition", m_startPosition);
    engine::Field(visitor, "m_radius", m_radius);
}

void ItemThrower::Drop()
{
    const engine::Transform* start = m_startPosition.get();
    ItemUtility::Drop(start != nullptr ? *start : *transform(), *transform(), m_radius.RandomFloat());
}

} // namespace Vexmoor
