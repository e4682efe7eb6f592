#include "game/services/BaseSaveController.h"

namespace Vexmoor::Services {

bool BaseSaveController::SaveNow(const std::string&, const std::string&, const std::string&, TimeSpan)
{
    return false;
}

void BaseSaveController::KeepAside(const std::string&) {}

} // namespace Vexmoor::Services
