#pragma once

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "game/core/Timer.h"
#include "game/level/Target.h"

namespace Vexmoor {

// A pop-up target: raised, it shows (the animator's bool "Active") for `duration` seconds of scaled
// time and goes down again, its turn over; a hit on its zone (InnerFixedTarget) takes it down at once.
class FixedTarget : public Target
{
public:
    using Points = TargetPoints;

    static constexpr float DEFAULT_DURATION = 3.0f;

    FixedTarget();
    ~FixedTarget() override;

    void ExecuteTarget() override;
    void ResetTarget() override;

    const std::vector<Points>& PointDistances() const { return pointDistances; }

    void OnFrame() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

    engine::Ref<engine::Animator> animatorController;
    float duration = DEFAULT_DURATION;
    std::vector<Points> pointDistances;

protected:
    // Builds the one-shot timer of `duration` whose end takes it down.
    void OnCreate() override;

private:
    void GoUp();
    void GoDown();
    void SetAnimatorActive(bool active);

    Timer m_timer;
};

} // namespace Vexmoor
