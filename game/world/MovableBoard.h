#pragma once

#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/math/Vector3.h"
#include "game/core/Timer.h"
#include "game/level/Target.h"
#include "game/level/TargetTrack.h"

namespace Vexmoor {

// The moving practice board (a range target) that carries a zombie-shaped figure (ZombieBoard, which
// scores its zones and lowers healthBoard). Raised, it travels once from its start to its end at
// `speed` (a share of the path per second) and stops there; with finishEnable, totalTime seconds after
// it was raised it sinks (its height towards -2 over a second) and its turn is over at nine tenths of
// that second. Felled by its figure (DestroyTarget) its turn is over at once. The path's ends are
// authored in the board's local space and fixed in world space at its creation, where it is put at
// the start.
class MovableBoard : public Target
{
public:
    // A zone of the figure: a sphere in the figure's local space worth `points`; a head zone fells the
    // board at once and counts as a special practice hit.
    struct Points
    {
        engine::Vector3 position;
        float distance = 0.0f;
        int points = 0;
        bool isHead = false;

        void VisitFields(engine::FieldVisitor& visitor);
    };

    static constexpr float DEFAULT_TOTAL_TIME = 3.0f;
    static constexpr int DEFAULT_BOARD_POINTS = 10;
    static constexpr float FINISH_TIME = 1.0f;
    static constexpr float SINK_HEIGHT = -2.0f;
    static constexpr float FINALIZED_AT = 0.9f;

    MovableBoard();
    ~MovableBoard() override;

    // Starts the total timer and becomes active.
    void ExecuteTarget() override;
    // Inactive, and starts sinking (the total timer's end).
    void FinishTarget();
    // Inactive, its turn over, both timers stopped (its figure fell).
    void DestroyTarget();

    const engine::Vector3& StartPosition() const { return m_startPosition; }
    const engine::Vector3& EndPosition() const { return m_endPosition; }
    const engine::Vector3& WorldStartPosition() const { return m_track.WorldStart(); }
    const engine::Vector3& WorldEndPosition() const { return m_track.WorldEnd(); }

    void OnFrame() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

    int healthBoard = 0;
    float speed = 0.0f;
    bool finishEnable = false;
    float totalTime = DEFAULT_TOTAL_TIME;
    int boardDefaultPoints = DEFAULT_BOARD_POINTS;
    std::vector<Points> pointDistances;

protected:
    void OnCreate() override;

private:
    engine::Vector3 m_startPosition;
    engine::Vector3 m_endPosition;
    TargetTrack m_track;
    Timer m_totalTime;
    Timer m_finishTimer;
};

} // namespace Vexmoor
