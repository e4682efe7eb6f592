/*
 * Passes a named event and its parameters to the analytics service of the current runtime.
 */
#include "game/core/GameAnalytics.h"

#include <exception>
#include <utility>

#include "engine/runtime/Runtime.h"
#include "engine/services/ServicesSystem.h"
#include "game/core/Log.h"

namespace Vexmoor {

void GameAnalytics::Report(std::string_view event, std::vector<engine::AnalyticsParameter> parameters)
{
    engine::Runtime* runtime = engine::Runtime::TryCurrent();
    if (runtime == nullptr) return;
    // The look-up of the service is inside the try too, so its std::exception failures are also
    // logged.
    try {
        runtime->Get<engine::ServicesSystem>().analytics().LogEvent(event, std::move(parameters));
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

} // namespace Vexmoor
