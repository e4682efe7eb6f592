#include "game/services/ServicesManager.h"

#include <cstdint>

#include "engine/runtime/Runtime.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/services/ServicesSystem.h"
#include "game/core/Log.h"

namespace Vexmoor {

namespace {
engine::RemoteConfigService* RemoteConfig()
{
    engine::Runtime* runtime = engine::Runtime::TryCurrent();
    return runtime != nullptr ? &runtime->Get<engine::ServicesSystem>().remoteConfig() : nullptr;
}
} // namespace

int ServicesManager::GetRemoteInt(std::string_view key) const
{
    engine::RemoteConfigService* service = RemoteConfig();
    if (service == nullptr) return 0;
    try {
        return static_cast<int>(static_cast<std::uint32_t>(service->GetInt64(key).value));
    } catch (const engine::RemoteConfigError& error) {
        // A value that is no whole number is a configuration error; it must not stop the game.
        Log::Exception(error);
        return 0;
    }
}

float ServicesManager::GetRemoteFloat(std::string_view key) const
{
    engine::RemoteConfigService* service = RemoteConfig();
    if (service == nullptr) return 0.0f;
    try {
        return static_cast<float>(service->GetDouble(key).value);
    } catch (const engine::RemoteConfigError& error) {
        Log::Exception(error);
        return 0.0f;
    }
}

} // namespace Vexmoor
