#include "game/world/WorldTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/world/BloodParticleController.h"
#include "game/world/BloodSplatter.h"
#include "game/world/BloodSplatterBuffer.h"
#include "game/world/BloodWall.h"
#include "game/world/ItemThrower.h"
#include "game/world/ParticleManager.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor {

void RegisterWorldTypes(engine::TypeRegistry& registry)
{
    registry.RegisterAsset<ParticleSettings>("ParticleSettings");
    registry.RegisterComponent<ParticleManager>("ParticleManager");
    registry.RegisterComponent<BloodSplatter>("BloodSplatter");
    registry.RegisterComponent<BloodSplatterBuffer>("BloodSplatterBuffer");
    registry.RegisterComponent<BloodWall>("BloodWall");
    registry.RegisterComponent<BloodWallIgnoreBuild>("BloodWallIgnoreBuild");
    registry.RegisterComponent<BloodParticleController>("BloodParticleController");
    registry.RegisterComponent<ItemThrower>("ItemThrower");
}

} // namespace Vexmoor
