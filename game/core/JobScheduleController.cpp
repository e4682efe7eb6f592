/*
 * Creates the wait object in OnCreate, before OnStart launches the endless routine that
 * dereferences it on each pass.
 */
#include "game/core/JobScheduleController.h"

namespace Vexmoor {

void JobScheduleController::OnCreate()
{
    Script::OnCreate();
    m_waitEndFrame.emplace();
}

void JobScheduleController::OnStart()
{
    Script::OnStart();
    StartRoutine(WaitEndOfFrames());
}

engine::Routine JobScheduleController::WaitEndOfFrames()
{
    while (true)
        co_await *m_waitEndFrame;
}

} // namespace Vexmoor
