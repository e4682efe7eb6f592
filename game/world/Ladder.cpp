/*
 * Hands a drop to the assigned animator by setting its trigger; without an animator a drop does
 * nothing.
 */
#include "game/world/Ladder.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

void Ladder::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_animator", m_animator);
}

void Ladder::Drop()
{
    if (engine::Animator* animator = m_animator.get()) animator->SetTrigger(DROP_ID);
}

} // namespace Vexmoor
