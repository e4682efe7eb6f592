/*
 * Keeps the flags by which a range sees whether a target is up, finished or hit; Kill and
 * ClearFlags set them together with the object's active state.
 */
#include "game/level/Target.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

void TargetPoints::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "distance", distance);
    engine::Field(visitor, "points", points);
}

Target::Target() = default;
Target::~Target() = default;

void Target::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "target", target);
    engine::Field(visitor, "destroyed", destroyed);
    engine::Field(visitor, "order", order);
}

void Target::Kill()
{
    m_active = false;
    // A hit also ends the turn, so a range waiting for all targets to finalize is not held up by
    // this one.
    m_finalized = true;
    destroyed = true;
    gameObject()->SetActive(false);
}

void Target::ClearFlags()
{
    gameObject()->SetActive(true);
    m_active = false;
    m_finalized = false;
    destroyed = false;
}

} // namespace Vexmoor
