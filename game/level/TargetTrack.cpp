/*
 * Moves a target back and forth between two world points. Fix must run first, since Advance and
 * Reset use the points it stores.
 */
#include "game/level/TargetTrack.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"

namespace Vexmoor {

void TargetTrack::Fix(engine::Transform& transform, const engine::Vector3& localStart,
                      const engine::Vector3& localEnd)
{
    // Both ends are converted before the transform is moved, as the move would shift the second
    // conversion.
    m_worldStartPosition = transform.TransformPoint(localStart);
    m_worldEndPosition = transform.TransformPoint(localEnd);
    transform.SetPosition(m_worldStartPosition);
}

bool TargetTrack::Advance(engine::Transform& transform, float step)
{
    // Read before the step, so arrival is reported one call late: from 0.9 a step of 0.2 returns
    // false, and the next call returns true.
    const bool arrived = m_time >= 1.0f;
    m_time += step;
    // Past 1 the target travels back: a time of 1.3 places it at 0.7 of the way.
    const float along = engine::Mathf::Clamp01(engine::Mathf::PingPong(m_time, 1.0f));
    transform.SetPosition(m_worldStartPosition + (m_worldEndPosition - m_worldStartPosition) * along);
    return arrived;
}

void TargetTrack::Reset(engine::Transform& transform)
{
    transform.SetPosition(m_worldStartPosition);
    m_time = 0.0f;
}

} // namespace Vexmoor
