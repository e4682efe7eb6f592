/*
 * Moves a practice board along its track and sinks it when its time is up. ExecuteTarget starts
 * the travel and the total timer; that timer's end calls FinishTarget, which starts the sinking
 * timer, and OnFrame advances both timers and the position. DestroyTarget cuts this short.
 */
#include "game/world/MovableBoard.h"

#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

namespace Vexmoor {

void MovableBoard::Points::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "position", position);
    engine::Field(visitor, "distance", distance);
    engine::Field(visitor, "points", points);
    engine::Field(visitor, "isHead", isHead);
}

MovableBoard::MovableBoard() = default;
MovableBoard::~MovableBoard() = default;

void MovableBoard::VisitFields(engine::FieldVisitor& visitor)
{
    Target::VisitFields(visitor);
    engine::Field(visitor, "healthBoard", healthBoard);
    engine::Field(visitor, "speed", speed);
    engine::Field(visitor, "finishEnable", finishEnable);
    engine::Field(visitor, "totalTime", totalTime);
    engine::Field(visitor, "m_startPosition", m_startPosition);
    engine::Field(visitor, "m_endPosition", m_endPosition);
    engine::Field(visitor, "boardDefaultPoints", boardDefaultPoints);
    engine::Field(visitor, "pointDistances", pointDistances);
}

void MovableBoard::OnCreate()
{
    Target::OnCreate();
    m_track.Fix(*transform(), m_startPosition, m_endPosition);
    m_active = false;
    m_totalTime.duration = totalTime;
    m_totalTime.autoReset = false;
    m_totalTime.Stop();
    m_totalTime.OnElapsed.Add(this, &MovableBoard::FinishTarget);
    m_finishTimer.duration = FINISH_TIME;
    m_finishTimer.autoReset = false;
    m_finishTimer.Stop();
}

void MovableBoard::ExecuteTarget()
{
    m_totalTime.Start();
    m_active = true;
}

void MovableBoard::FinishTarget()
{
    m_active = false;
    m_finishTimer.Start();
}

void MovableBoard::DestroyTarget()
{
    m_active = false;
    m_finalized = true;
    m_totalTime.Stop();
    m_finishTimer.Stop();
}

void MovableBoard::OnFrame()
{
    if (m_finishTimer.IsActive()) {
        engine::Vector3 position = transform()->position();
        // The share is taken of the height left, not of the starting height, so the board sinks
        // faster than the timer runs: from 1 at half time it goes to -0.5, and at 0.6 in the next
        // frame to -1.4.
        position.y += (SINK_HEIGHT - position.y) * engine::Mathf::Clamp01(m_finishTimer.GetNormalizedTime());
        transform()->SetPosition(position);
    }
    if (m_finishTimer.GetNormalizedTime() >= FINALIZED_AT) m_finalized = true;
    const float delta = engine::Time::deltaTime();
    // Without finishEnable neither timer advances, so the board stays up until DestroyTarget.
    if (finishEnable) {
        m_totalTime.Update(delta);
        m_finishTimer.Update(delta);
    }
    // Arrival ends only the travel: at speed 0.5 the path takes 2 seconds, and a total time of 3
    // leaves the board standing for one more.
    if (m_active && m_track.Advance(*transform(), speed * delta)) m_active = false;
}

} // namespace Vexmoor
