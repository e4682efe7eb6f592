/*
 * Counts time up while active and raises an event once an update finds it past the duration. The
 * check precedes the addition, so the event comes one update after the time passes the limit.
 */
#include "game/core/Timer.h"

#include <algorithm>

namespace Vexmoor {

namespace {
// The elapsed time counts as past the duration only beyond this margin.
constexpr float ELAPSE_MARGIN = 0.000001f;
} // namespace

Timer::Timer() = default;

Timer::Timer(float timerDuration, bool timerAutoReset, std::function<void()> onElapsed)
    : duration(timerDuration), autoReset(timerAutoReset)
{
    // An empty function is left out, since invoking one throws.
    if (onElapsed) OnElapsed.Add(std::move(onElapsed));
}

Timer::~Timer() = default;

void Timer::Start()
{
    m_time = 0.0f;
    m_isActive = true;
}

void Timer::Start(float newDuration)
{
    duration = newDuration;
    Start();
}

float Timer::GetNormalizedTime() const
{
    return m_time / duration;
}

void Timer::SetNormalizedTime(float normalizedTime)
{
    m_time = std::clamp(normalizedTime, 0.0f, 1.0f) * duration;
}

void Timer::Pause()
{
    m_isActive = false;
}

void Timer::UnPause()
{
    m_isActive = true;
}

void Timer::Stop()
{
    m_time = 0.0f;
    m_isActive = false;
}

void Timer::Update(float deltaTime)
{
    if (!m_isActive) return;
    // With duration 1 and steps of 0.5, updates reach 0.5, 1.0 and 1.5; the fourth raises the
    // event.
    if (m_time > duration + ELAPSE_MARGIN) {
        if (autoReset)
            Start();
        else
            Pause();
        // Raised last, so a handler's own Start or Stop stands.
        CallOnElapsed();
        return;
    }
    m_time += deltaTime;
}

void Timer::CallOnElapsed()
{
    OnElapsed.Invoke();
}

} // namespace Vexmoor
