#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Routine.h"
#include "game/core/Script.h"
#include "game/services/BaseSaveController.h"

namespace Vexmoor::Services {

// A component running an ordered list of save back ends (set with the scene). The list must not
// change while a pass or a read runs.
class BaseSaveServices : public Script
{
public:
    // Appends a back end.
    void AddController(BaseSaveController* controller);
    // Removes the first occurrence of a back end.
    void RemoveController(BaseSaveController* controller);
    const std::vector<engine::Ref<BaseSaveController>>& controllers() const { return m_controllers; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    // Runs `call` as a routine of this component and waits until it ends or `timeoutSeconds` of real
    // time have passed, whichever comes first; a call still running then is stopped and `timedOut` is
    // set. A time-out of 0 or less (or not a number) waits for the end however long it takes. Stopping
    // the waiting routine stops the call too. `timedOut` must outlive the routine.
    engine::Routine RunTimed(engine::Routine call, float timeoutSeconds, bool& timedOut);

    std::vector<engine::Ref<BaseSaveController>> m_controllers;
};

} // namespace Vexmoor::Services
