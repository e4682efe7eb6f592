/*
 * Moves the fill of a bar toward a target over several frames. Set stores the target and picks the
 * damping, then OnFrame closes the gap and stops itself on arrival. InstanceSet and OnStart write
 * shown value and target together, leaving no gap to animate.
 */
#include "game/ui/widgets/AnimatedBar.h"

#include <algorithm>

#include "engine/runtime/Time.h"

namespace Vexmoor {

void AnimatedBar::Set(float value)
{
    // A value already shown with no other target pending changes nothing; one pending target is always
    // replaced by the newest, also by the value shown now.
    if (value == m_currentValue && value == m_endValue) return;
    // The damping is chosen here and kept for the whole move, so it must be picked before the
    // target is replaced by the next Set.
    m_damp = m_currentValue < value ? m_increaseDamp : m_decreaseDamp;
    m_endValue = value;
    m_state = State::Animated;
}

void AnimatedBar::Set(float value, Range<float> range)
{
    Set(InverseLerp(value, range));
}

void AnimatedBar::InstanceSet(float value)
{
    m_currentValue = value;
    m_endValue = value;
    Fill(value);
    m_state = State::Stop;
}

void AnimatedBar::InstanceSet(float value, Range<float> range)
{
    InstanceSet(InverseLerp(value, range));
}

void AnimatedBar::OnStart()
{
    if (!m_useInitialValue) return;
    m_currentValue = m_initialValue;
    m_endValue = m_initialValue;
    Fill(m_initialValue);
}

void AnimatedBar::OnFrame()
{
    const float dt =
        m_timeMode == TimeMode::Unscale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    if (m_state == State::Stop) return;
    // The clamp prevents overshoot on long frames. With damping 15 and dt 0.02 the factor is 0.3,
    // so 0.2 heading for 0.8 shows 0.38, then 0.506, and snaps on the seventh frame.
    const float t = std::clamp(dt * m_damp, 0.0f, 1.0f);
    m_currentValue += (m_endValue - m_currentValue) * t;
    Fill(m_currentValue);
    if (std::max(m_currentValue, m_endValue) - std::min(m_currentValue, m_endValue) < SNAP_DISTANCE) {
        m_currentValue = m_endValue;
        Fill(m_endValue);
        // Stopped before the event is raised, so a listener that calls Set starts a new move that
        // nothing here overwrites.
        m_state = State::Stop;
        m_completed.Invoke();
    }
}

void AnimatedBar::VisitFields(engine::FieldVisitor& visitor)
{
    Bar::VisitFields(visitor);
    engine::Field(visitor, "m_initialValue", m_initialValue);
    engine::Field(visitor, "m_decreaseDamp", m_decreaseDamp);
    engine::Field(visitor, "m_useInitialValue", m_useInitialValue);
    engine::Field(visitor, "m_increaseDamp", m_increaseDamp);
    engine::Field(visitor, "m_timeMode", m_timeMode);
    engine::Field(visitor, "m_completed", m_completed);
}

} // namespace Vexmoor
