#pragma once

namespace engine {
class GamesService;
class MobileAds;
class RemoteConfigService;
} // namespace engine

namespace Vexmoor::Services::detail {

// The platform services of the running game (the current runtime's).
engine::GamesService& Games();
engine::MobileAds& Ads();
engine::RemoteConfigService& RemoteConfiguration();

} // namespace Vexmoor::Services::detail
