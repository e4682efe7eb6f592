#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "game/level/Target.h"
#include "game/level/TargetTrack.h"

namespace Vexmoor {

// A target sliding along a track: raised, it runs once from its start to its end in 1 / speed seconds
// of scaled time and its turn is over; a hit on its zone (InnerMovableTarget) takes it down at once.
// The track's ends are authored in the target's local space and fixed in world space at its creation,
// where it is put at the start.
class MovableTarget : public Target
{
public:
    using Points = TargetPoints;

    static constexpr float DEFAULT_SPEED = 1.0f;

    MovableTarget();
    ~MovableTarget() override;

    void ExecuteTarget() override;
    void ResetTarget() override;

    const std::vector<Points>& PointDistances() const { return pointDistances; }
    const engine::Vector3& WorldStartPosition() const { return m_track.WorldStart(); }
    const engine::Vector3& WorldEndPosition() const { return m_track.WorldEnd(); }

    // While up: once the run has reached its end the turn is over; the travel goes on by
    // speed x the scaled frame time, the position start + (end - start) x clamp01(pingpong(time, 1)).
    void OnFrame() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

    float speed = DEFAULT_SPEED;
    std::vector<Points> pointDistances;

protected:
    void OnCreate() override;

private:
    engine::Vector3 m_startPosition;
    engine::Vector3 m_endPosition;
    TargetTrack m_track;
};

} // namespace Vexmoor
