#pragma once

#include "game/core/Timer.h"

namespace Vexmoor {

// A stock of time that its owner tops up (AddNormalizedTime) and lets drain (UnPause, then Update).
// The time it holds is the remaining time. Draining below zero empties it, makes it inactive and
// raises OnElapsed. Start() empties it and leaves it inactive.
class TimerKeeper : public Timer
{
public:
    using Timer::Start;
    using Timer::Timer;

    void Start() override;
    // Adds the duration times the value clamped to 0..1, keeping the stock within 0..duration.
    virtual void AddNormalizedTime(float value);
    void Update(float deltaTime) override;
};

} // namespace Vexmoor
