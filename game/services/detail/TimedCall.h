#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"

namespace Vexmoor::Services::detail {

// Runs `call` as a routine of `owner` and waits until it ends or `timeoutSeconds` of real time have
// passed, whichever comes first; a call still running then is stopped and `timedOut` is set. A
// time-out of 0 or less (or not a number) waits for the end however long it takes. Stopping the waiting
// routine stops the call too. `timedOut` must outlive the routine (a local of the awaiting routine).
engine::Routine RunTimed(engine::Behaviour& owner, engine::Routine call, float timeoutSeconds,
                         bool& timedOut);

} // namespace Vexmoor::Services::detail
