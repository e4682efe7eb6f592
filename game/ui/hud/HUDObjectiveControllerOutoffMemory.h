#pragma once

#include <stdexcept>

namespace Vexmoor::UI::Hud {

// An objective was posted with no free line left in the HUD's objective list: the scene needs one
// line more than the list shows at once.
class HUDObjectiveControllerOutoffMemory final : public std::runtime_error
{
public:
    HUDObjectiveControllerOutoffMemory() : std::runtime_error("Pleasea create more objectives in HUD menu.")
    {
    }
};

} // namespace Vexmoor::UI::Hud
