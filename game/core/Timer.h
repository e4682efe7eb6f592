#pragma once

#include <functional>

#include "engine/core/Event.h"

namespace Vexmoor {

// A countdown object owned and advanced by a script (`Update` with the time step of its choice).
// Once started it counts up from 0; the first `Update` that finds the elapsed time past the
// duration restarts it from 0 (auto-reset) or pauses it with the time left past the duration, then
// raises `OnElapsed`. That update adds no time.
class Timer
{
public:
    Timer();
    Timer(float duration, bool autoReset, std::function<void()> onElapsed);
    virtual ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Elapsed time 0, active.
    virtual void Start();
    // Sets the duration, then the virtual Start().
    void Start(float newDuration);
    // Elapsed time over the duration, not clamped.
    virtual float GetNormalizedTime() const;
    // Elapsed time = the value clamped to 0..1, times the duration.
    void SetNormalizedTime(float normalizedTime);
    // Inactive; the time is kept.
    virtual void Pause();
    // Active; the time is kept.
    virtual void UnPause();
    // Elapsed time 0, inactive.
    virtual void Stop();
    virtual void Update(float deltaTime);

    bool IsActive() const { return m_isActive; }
    float time() const { return m_time; }
    // Raises OnElapsed.
    void CallOnElapsed();

    float duration = 3.0f;
    bool autoReset = false;
    engine::Event<> OnElapsed;

protected:
    float m_time = 0.0f;
    bool m_isActive = false;
};

} // namespace Vexmoor
