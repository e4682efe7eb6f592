/*
 * Runs the timer as a draining stock, with m_time as what remains.
 */
#include "game/core/TimerKeeper.h"

#include <algorithm>

namespace Vexmoor {

void TimerKeeper::Start()
{
    m_time = 0.0f;
    m_isActive = false;
}

void TimerKeeper::AddNormalizedTime(float value)
{
    // With duration 10 and 8 held, adding 0.5 gives 13, cut to 10.
    m_time = std::clamp(m_time + duration * std::clamp(value, 0.0f, 1.0f), 0.0f, duration);
}

void TimerKeeper::Update(float deltaTime)
{
    if (!m_isActive) return;
    m_time -= deltaTime;
    if (m_time < 0.0f) {
        Start();
        CallOnElapsed();
    }
}

} // namespace Vexmoor
