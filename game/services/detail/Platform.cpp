/*
 * Looks up each platform service afresh through the current runtime's ServicesSystem on every
 * call, so no reference is kept here that could outlast a runtime.
 */
#include "game/services/detail/Platform.h"

#include "engine/runtime/Runtime.h"
#include "engine/services/ServicesSystem.h"

namespace Vexmoor::Services::detail {

engine::GamesService& Games()
{
    return engine::Runtime::Current().Get<engine::ServicesSystem>().games();
}

engine::MobileAds& Ads()
{
    return engine::Runtime::Current().Get<engine::ServicesSystem>().ads();
}

engine::RemoteConfigService& RemoteConfiguration()
{
    return engine::Runtime::Current().Get<engine::ServicesSystem>().remoteConfig();
}

} // namespace Vexmoor::Services::detail
