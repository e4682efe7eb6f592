#pragma once

#include <string_view>
#include <vector>

#include "engine/services/AnalyticsService.h"

namespace Vexmoor {

// The analytics events the game reports: the levels', the tutorial's, the player's and the screens'.
// A failure to record is logged and never undoes what it reports; without a runtime nothing is
// reported.
class GameAnalytics
{
public:
    GameAnalytics() = delete;

    // The service's standard value parameter.
    static constexpr const char* VALUE_PARAMETER = "value";

    static void Report(std::string_view event, std::vector<engine::AnalyticsParameter> parameters = {});
};

} // namespace Vexmoor
