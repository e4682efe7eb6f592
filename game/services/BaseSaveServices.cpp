#include "game/services/BaseSaveServices.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Services {

void BaseSaveServices::AddController(BaseSaveController* controller)
{
    m_controllers.emplace_back(controller);
}

void BaseSaveServices::RemoveController(BaseSaveController* controller)
{
    const auto found = std::find_if(m_controllers.begin(), m_controllers.end(),
                                    [controller](const engine::Ref<BaseSaveController>& entry) {
                                        return entry.unsafeGet() == controller;
                                    });
    if (found != m_controllers.end()) m_controllers.erase(found);
}

void BaseSaveServices::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_controllers", m_controllers);
}

} // namespace Vexmoor::Services
