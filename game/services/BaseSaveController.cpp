/*
 * Gives the optional operations of a save back end defaults that do nothing, so a derived back end
 * overrides only those it supports, and lists the call time-out as a field.
 */
#include "game/services/BaseSaveController.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Services {

bool BaseSaveController::SaveNow(const std::string&, const std::string&, const std::string&, TimeSpan)
{
    return false;
}

void BaseSaveController::KeepAside(const std::string&) {}

void BaseSaveController::DeleteSlot(const std::string&) {}

void BaseSaveController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_callTimeout", m_callTimeout);
}

} // namespace Vexmoor::Services
