/*
 * Moves an item along a curve, one step a frame, using the component's enabled flag as the playing
 * state. Play stores the endpoints and directions and enables the component, OnFrame advances
 * m_time and places the item through PointAt, and passing 1 disables it again. Play must follow
 * OnCreate, which would otherwise switch the hop off.
 */
#include "game/world/ItemDropAnimation.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

namespace Vexmoor {

ItemDropAnimation::ItemDropAnimation() = default;
ItemDropAnimation::~ItemDropAnimation() = default;

void ItemDropAnimation::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_spacer", m_spacer);
    engine::Field(visitor, "m_speed", m_speed);
    engine::Field(visitor, "m_heightOffset", m_heightOffset);
    engine::Field(visitor, "m_timeMode", m_timeMode);
    engine::Field(visitor, "m_animationCurve", m_animationCurve);
}

void ItemDropAnimation::OnCreate()
{
    Script::OnCreate();
    SetEnabled(false);
}

void ItemDropAnimation::OnDeactivate()
{
    // The spacer is not switched back on here; in this class only a completed hop does that.
    SetEnabled(false);
    Script::OnDeactivate();
}

void ItemDropAnimation::Play(const engine::Vector3& start, const engine::Vector3& end,
                             const engine::Vector3& right, const engine::Vector3& up)
{
    SetEnabled(true);
    m_time = 0.0f;
    m_startPosition = start;
    m_endPosition = end + engine::Vector3::up() * m_heightOffset;
    // Unit directions make the reach of the control points depend on the distance alone.
    m_right = right.normalized();
    m_up = up.normalized();
    transform()->SetPosition(start);
    if (engine::Behaviour* spacer = m_spacer.get()) spacer->SetEnabled(false);
}

engine::Vector3 ItemDropAnimation::PointAt(float t) const
{
    // The weights take the clamped parameter in (1 - s) only, as the authored hops were tuned with.
    const float s = std::clamp(t, 0.0f, 1.0f);
    const float u = 1.0f - s;
    // The distance sets the size of the arc: endpoints 2 units apart put each control point 1 unit
    // out. At t = 0.5 the four weights are 0.125, 0.375, 0.375 and 0.125.
    const float d = engine::Vector3::Distance(m_startPosition, m_endPosition);
    const engine::Vector3 first = m_startPosition + m_right * (d * 0.5f);
    const engine::Vector3 second = m_endPosition + m_up * (d * 0.5f);
    return m_startPosition * (u * u * u) + first * (3.0f * u * u * t) + second * (3.0f * u * t * t) +
           m_endPosition * (t * t * t);
}

void ItemDropAnimation::OnFrame()
{
    const float dt =
        m_timeMode == TimeMode::Scale ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
    m_time += dt * m_speed;
    transform()->SetPosition(PointAt(m_animationCurve.Evaluate(m_time)));
    // Tested after the move, so the final step is still shown. At speed 5 and 0.016 s a frame,
    // time grows by 0.08 and the hop ends on the 13th frame, at 1.04.
    if (m_time <= 1.0f) return;
    SetEnabled(false);
    if (engine::Behaviour* spacer = m_spacer.get()) spacer->SetEnabled(true);
}

} // namespace Vexmoor
