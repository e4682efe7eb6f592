/*
 * Keeps the ordered list of save back ends and runs a single back-end call under a time limit. The
 * call becomes a routine of its own, and the waiting routine looks at it once a frame until it
 * ends or the deadline passes. A guard object ties the two together, so the call does not outlive
 * the wait.
 */
#include "game/services/BaseSaveServices.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

namespace Vexmoor::Services {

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
        if (m_routines.IsRunning(m_handle)) m_routines.Stop(m_handle);
    }
    // Not copyable, since the destructor of a copy would stop the call while the wait still goes
    // on.
    StopOnExit(const StopOnExit&) = delete;
    StopOnExit& operator=(const StopOnExit&) = delete;

private:
    engine::RoutineScheduler& m_routines;
    engine::RoutineHandle m_handle;
};

} // namespace

void BaseSaveServices::AddController(BaseSaveController* controller)
{
    m_controllers.emplace_back(controller);
}

void BaseSaveServices::RemoveController(BaseSaveController* controller)
{
    const auto found = std::find_if(m_controllers.begin(), m_controllers.end(),
                                    [controller](const engine::Ref<BaseSaveController>& entry) {
                                        // Matches by identity, so a back end listed twice loses
                                        // its first entry and keeps the other.
                                        return entry.unsafeGet() == controller;
                                    });
    if (found != m_controllers.end()) m_controllers.erase(found);
}

void BaseSaveServices::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_controllers", m_controllers);
}

engine::Routine BaseSaveServices::RunTimed(engine::Routine call, float timeoutSeconds, bool& timedOut)
{
    timedOut = false;
    engine::RoutineScheduler& routines = engine::World::Current().routines();
    const engine::RoutineHandle handle = StartRoutine(std::move(call));
    // A call that has already ended returns here without costing a frame.
    if (!routines.IsRunning(handle)) co_return;
    // Its destructor also runs when this routine is destroyed while suspended below, which is how
    // stopping the wait stops the call.
    const StopOnExit guard(routines, handle);
    const bool limited = std::isfinite(timeoutSeconds) && timeoutSeconds > 0.0f;
    // For example, a limit of 20 s starting at 100.0 gives a deadline of 120.0; without a limit
    // the value is not used.
    const double deadline = engine::Time::realtimeSinceStartupAsDouble() + (limited ? timeoutSeconds : 0.0);
    while (routines.IsRunning(handle)) {
        if (limited && engine::Time::realtimeSinceStartupAsDouble() >= deadline) {
            routines.Stop(handle);
            timedOut = true;
            co_return;
        }
        co_await engine::NextFrame();
    }
}

} // namespace Vexmoor::Services
