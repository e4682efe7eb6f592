/*
 * Races a routine against a real-time deadline. RunTimed starts the call on its owner, waits until
 * it ends or time is up, and stops what still runs; a guard object does the same stop when the
 * waiting coroutine itself is destroyed midway.
 */
#include "game/services/detail/TimedCall.h"

#include <cmath>

#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

namespace Vexmoor::Services::detail {

namespace {

// Stops the call when the routine waiting on it goes first (stopped, or its owner deactivated).
class StopOnExit
{
public:
    StopOnExit(engine::RoutineScheduler& routines, engine::RoutineHandle handle)
        : m_routines(routines), m_handle(handle)
    {
    }
    ~StopOnExit()
    {
        // Does nothing after a normal end or a time-out, as the handle no longer runs then.
        if (m_routines.IsRunning(m_handle)) m_routines.Stop(m_handle);
    }
    StopOnExit(const StopOnExit&) = delete;
    StopOnExit& operator=(const StopOnExit&) = delete;

private:
    engine::RoutineScheduler& m_routines;
    engine::RoutineHandle m_handle;
};

} // namespace

engine::Routine RunTimed(engine::Behaviour& owner, engine::Routine call, float timeoutSeconds, bool& timedOut)
{
    timedOut = false;
    engine::RoutineScheduler& routines = engine::World::Current().routines();
    const engine::RoutineHandle handle = owner.StartRoutine(std::move(call));
    if (!routines.IsRunning(handle)) co_return;
    const StopOnExit guard(routines, handle);
    const bool limited = std::isfinite(timeoutSeconds) && timeoutSeconds > 0.0f;
    // With a time-out of 20 at clock 100 the deadline is 120; without a limit it is never
    // compared.
    const double deadline = engine::Time::realtimeSinceStartupAsDouble() + (limited ? timeoutSeconds : 0.0);
    auto over = [&] {
        return !routines.IsRunning(handle) ||
               (limited && engine::Time::realtimeSinceStartupAsDouble() >= deadline);
    };
    co_await engine::WaitUntil(over);
    // Asking again keeps a call that ended just at the deadline from counting as timed out.
    if (routines.IsRunning(handle)) {
        routines.Stop(handle);
        timedOut = true;
    }
}

} // namespace Vexmoor::Services::detail
