/*
 * Ties string names to the C++ types of the save, cloud, remote-configuration, ads and loader
 * code, so that the registry can refer to them by name. Components, assets and callable methods go
 * through three different registry calls. The function keeps no state of its own: everything it
 * sets up lives in the registry it is given.
 */
#include "game/services/ServicesTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/services/ReadSaveService.h"
#include "game/services/RemoteConfig.h"
#include "game/services/RemoteConfigInitializer.h"
#include "game/services/SaveService.h"
#include "game/services/ServicesManager.h"
#include "game/services/ads/AdsController.h"
#include "game/services/ads/AdsInitializer.h"
#include "game/services/ads/AdsInterstitial.h"
#include "game/services/ads/AdsRewarded.h"
#include "game/services/gamesservice/CloudSaveGames.h"
#include "game/services/gamesservice/GamesServiceInitializer.h"
#include "game/services/gamesservice/GamesServiceRegistration.h"
#include "game/services/loader/LoadGamesServiceTask.h"
#include "game/services/loader/LoaderController.h"
#include "game/services/local/LocalSaveGames.h"
#include "game/services/local/PlayerPrefSaveGames.h"
#include "game/services/local/SecurityController.h"
#include "game/services/local/SecuritySettings.h"

namespace Vexmoor::Services {

// The strings carry no namespace: Local::LocalSaveGames goes in as "LocalSaveGames". Two classes
// of the same name in different namespaces would therefore ask for one entry, and renaming a class
// leaves its string as it was.
void RegisterServicesTypes(engine::TypeRegistry& registry)
{
    registry.RegisterComponent<SaveService>("SaveService");
    registry.RegisterComponent<ReadSaveService>("ReadSaveService");
    registry.RegisterComponent<Local::LocalSaveGames>("LocalSaveGames");
    registry.RegisterComponent<Local::PlayerPrefSaveGames>("PlayerPrefSaveGames");
    registry.RegisterComponent<Local::SecurityController>("SecurityController");
    // Settings data goes through RegisterAsset, while the components go through RegisterComponent;
    // a type here keeps to one of the two.
    registry.RegisterAsset<Local::SecuritySettings>("SecuritySettings");
    registry.RegisterComponent<GamesService::CloudSaveGames>("CloudSaveGames");
    registry.RegisterComponent<GamesService::GamesServiceInitializer>("GamesServiceInitializer");
    registry.RegisterAsset<GamesService::GamesServiceRegistration>("GamesServiceRegistration");
    registry.RegisterComponent<ServicesManager>("ServicesManager");
    registry.RegisterComponent<RemoteConfigInitializer>("RemoteConfigInitializer");
    registry.RegisterAsset<RemoteConfig>("RemoteConfig");
    registry.RegisterComponent<AdsController>("AdsController");
    registry.RegisterComponent<Ads::AdsInitializer>("AdsInitializer");
    registry.RegisterComponent<AdsInterstitial>("AdsInterstitial");
    registry.RegisterComponent<AdsRewarded>("AdsRewarded");
    registry.RegisterComponent<LoaderController>("LoaderController");
    registry.RegisterComponent<LoadGamesServiceTask>("LoadGamesServiceTask");
    // What scenes bind to buttons and events.
    registry.RegisterMethod<AdsInterstitial>("Load", &AdsInterstitial::Load);
    // Load and Show are registered for both ad classes; the template argument, not the string,
    // tells the two pairs apart.
    registry.RegisterMethod<AdsInterstitial>("Show", &AdsInterstitial::Show);
    registry.RegisterMethod<AdsRewarded>("Load", &AdsRewarded::Load);
    registry.RegisterMethod<AdsRewarded>("Show", &AdsRewarded::Show);
}

} // namespace Vexmoor::Services
