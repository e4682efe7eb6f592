/*
 * Runs a target once along its track: ExecuteTarget only raises a flag, OnFrame then moves the
 * target until the track reports its end, and ResetTarget puts it back for another turn.
 */
#include "game/level/MovableTarget.h"

#include "engine/core/FieldVisitor.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

namespace Vexmoor {

MovableTarget::MovableTarget() = default;
MovableTarget::~MovableTarget() = default;

void MovableTarget::VisitFields(engine::FieldVisitor& visitor)
{
    Target::VisitFields(visitor);
    engine::Field(visitor, "speed", speed);
    engine::Field(visitor, "m_startPosition", m_startPosition);
    engine::Field(visitor, "m_endPosition", m_endPosition);
    engine::Field(visitor, "pointDistances", pointDistances);
}

void MovableTarget::OnCreate()
{
    Target::OnCreate();
    m_track.Fix(*transform(), m_startPosition, m_endPosition);
    m_active = false;
}

void MovableTarget::ExecuteTarget()
{
    m_active = true;
}

void MovableTarget::ResetTarget()
{
    ClearFlags();
    m_track.Reset(*transform());
}

void MovableTarget::OnFrame()
{
    if (!m_active) return;
    // The step is a share of the track, not a distance: speed 0.5 with 0.02 s frames adds 0.01, so
    // about 100 frames cover a track of any length.
    if (m_track.Advance(*transform(), speed * engine::Time::deltaTime())) {
        m_active = false;
        m_finalized = true;
    }
}

} // namespace Vexmoor
