/*
 * Answers time queries from the current Runtime's TimeState, and throws InvalidOperationException
 * when no Runtime is current. During a physics step, deltaTime, unscaledDeltaTime and time switch
 * to fixed-step values, so the same script code works in both kinds of hook. The setters write the
 * state that the frame loop reads.
 */
#include "engine/runtime/Time.h"

#include "engine/core/Exceptions.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace {
TimeState& State()
{
    return Runtime::Current().time();
}
} // namespace

float Time::deltaTime()
{
    TimeState& t = State();
    return t.inPhysicsStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime()
{
    TimeState& t = State();
    return t.inPhysicsStep ? t.fixedDeltaTime : t.unscaledDeltaTime;
}
float Time::fixedDeltaTime()
{
    return State().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds)
{
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected too.
    if (!(seconds > 0.0f))
        throw ArgumentOutOfRangeException("Time::SetFixedDeltaTime: the step must be positive");
    State().fixedDeltaTime = seconds;
}
float Time::maximumDeltaTime()
{
    return State().maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float seconds)
{
    if (!(seconds > 0.0f))
        throw ArgumentOutOfRangeException("Time::SetMaximumDeltaTime: the maximum must be positive");
    State().maximumDeltaTime = seconds;
}
float Time::timeScale()
{
    return State().timeScale;
}
void Time::SetTimeScale(float scale)
{
    // 0 is allowed and stops scaled time and physics steps. deltaTime follows the new scale from
    // the next frame.
    if (!(scale >= 0.0f))
        throw ArgumentOutOfRangeException("Time::SetTimeScale: the scale must be 0 or more");
    State().timeScale = scale;
}
float Time::time()
{
    TimeState& t = State();
    return static_cast<float>(t.inPhysicsStep ? t.fixedTime : t.time);
}
double Time::timeAsDouble()
{
    return State().time;
}
float Time::unscaledTime()
{
    return static_cast<float>(State().unscaledTime);
}
float Time::fixedTime()
{
    return static_cast<float>(State().fixedTime);
}
float Time::realtimeSinceStartup()
{
    return static_cast<float>(realtimeSinceStartupAsDouble());
}
double Time::realtimeSinceStartupAsDouble()
{
    // Reads the clock on each call, so two calls in one frame can differ, unlike the per-frame
    // value in TimeState.
    return Runtime::Current().RealtimeSinceStartup();
}
std::int64_t Time::frameCount()
{
    return State().frameCount;
}
bool Time::inFixedTimeStep()
{
    return State().inPhysicsStep;
}

} // namespace engine
