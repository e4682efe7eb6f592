#include "game/level/LevelTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/level/LevelSettings.h"
#include "game/level/SceneSettings.h"
#include "game/level/Scoreboard.h"

namespace Vexmoor {

void RegisterLevelTypes(engine::TypeRegistry& registry)
{
    registry.RegisterAsset<LevelSettings>("LevelSettings");
    registry.RegisterAsset<SceneSettings>("SceneSettings");
    registry.RegisterAsset<Scoreboard>("Scoreboard");
}

} // namespace Vexmoor
