#pragma once

#include <string_view>
#include <vector>

#include "engine/services/AnalyticsService.h"

namespace Vexmoor {

// The analytics events the screens report. A failure to record is logged and changes nothing else;
// without a runtime nothing is reported.
class MenuAnalytics
{
public:
    MenuAnalytics() = delete;

    // The service's standard value parameter.
    static constexpr const char* VALUE_PARAMETER = "value";

    static void Report(std::string_view event, std::vector<engine::AnalyticsParameter> parameters = {});
};

} // namespace Vexmoor
