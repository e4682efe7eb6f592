#pragma once

#include <vector>

#include "engine/core/Ref.h"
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
    std::vector<engine::Ref<BaseSaveController>> m_controllers;
};

} // namespace Vexmoor::Services
