#pragma once

#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Vexmoor {

// The straight track of a moving range target: its ends authored in the target's local space and fixed
// in world space once, and the travel along it, start + (end - start) x clamp01(pingpong(time, 1)):
// once from start to end as the time goes from 0 to 1, then a little way back for a step past 1.
class TargetTrack
{
public:
    // Fixes the ends from the transform's placement now and puts it at the start.
    void Fix(engine::Transform& transform, const engine::Vector3& localStart,
             const engine::Vector3& localEnd);
    // Advances the time by `step` and places the transform; answers whether the run had already reached
    // its end before this step (the time at 1 or more).
    bool Advance(engine::Transform& transform, float step);
    // Back at the start, the time 0.
    void Reset(engine::Transform& transform);

    const engine::Vector3& WorldStart() const { return m_worldStartPosition; }
    const engine::Vector3& WorldEnd() const { return m_worldEndPosition; }
    float Time() const { return m_time; }

private:
    engine::Vector3 m_worldStartPosition;
    engine::Vector3 m_worldEndPosition;
    float m_time = 0.0f;
};

} // namespace Vexmoor
