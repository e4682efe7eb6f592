/*
 * Registers two component types and two asset types; each name is a string literal, so renaming a
 * class leaves its registered name as it was.
 */
#include "game/data/DataTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/data/GameData.h"
#include "game/data/GameDataManager.h"
#include "game/data/PlayerSettings.h"
#include "game/data/PropSettings.h"

namespace Vexmoor::Data {

void RegisterDataTypes(engine::TypeRegistry& registry)
{
    registry.RegisterComponent<GameData>("GameData");
    registry.RegisterComponent<GameDataManager>("GameDataManager");
    registry.RegisterAsset<PlayerSettings>("PlayerSettings");
    registry.RegisterAsset<PropSettings>("PropSettings");
}

} // namespace Vexmoor::Data
