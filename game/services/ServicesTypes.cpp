#include "game/services/ServicesTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/services/ReadSaveService.h"
#include "game/services/SaveService.h"
#include "game/services/local/LocalSaveGames.h"
#include "game/services/local/PlayerPrefSaveGames.h"
#include "game/services/local/SecurityController.h"
#include "game/services/local/SecuritySettings.h"

namespace Vexmoor::Services {

void RegisterServicesTypes(engine::TypeRegistry& registry)
{
    registry.RegisterComponent<SaveService>("SaveService");
    registry.RegisterComponent<ReadSaveService>("ReadSaveService");
    registry.RegisterComponent<Local::LocalSaveGames>("LocalSaveGames");
    registry.RegisterComponent<Local::PlayerPrefSaveGames>("PlayerPrefSaveGames");
    registry.RegisterComponent<Local::SecurityController>("SecurityController");
    registry.RegisterAsset<Local::SecuritySettings>("SecuritySettings");
}

} // namespace Vexmoor::Services
