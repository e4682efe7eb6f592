#include "game/world/WorldTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/world/BloodParticleController.h"
#include "game/world/BloodSplatter.h"
#include "game/world/BloodSplatterBuffer.h"
#include "game/world/BloodWall.h"
#include "game/world/DecalRenderer.h"
#include "game/world/DecalSystem.h"
#include "game/world/DropBomb.h"
#include "game/world/ItemSpacer.h"
#include "game/world/ItemSpacerManager.h"
#include "game/world/ItemThrower.h"
#include "game/world/Ladder.h"
#include "game/world/MovableBoard.h"
#include "game/world/ParticleManager.h"
#include "game/world/ParticleSettings.h"
#include "game/world/RaycastCommandTransformSet.h"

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
    registry.RegisterComponent<ItemSpacer>("ItemSpacer");
    registry.RegisterComponent<ItemSpacerManager>("ItemSpacerManager");
    registry.RegisterComponent<Decals::DecalRenderer>("DecalRenderer");
    registry.RegisterComponent<Decals::RaycastCommandTransformSet>("RaycastCommandTransformSet");
    registry.RegisterComponent<Decals::DecalSystem>("DecalSystem");
    registry.RegisterComponent<MovableBoard>("MovableBoard");
    registry.RegisterComponent<DropBomb>("DropBomb");
    registry.RegisterComponent<Ladder>("Ladder");
    // What scenes bind to their events.
    registry.RegisterMethod<Ladder>("Drop", &Ladder::Drop);
    registry.RegisterComponent<ItemThrower>("ItemThrower");
}

} // namespace Vexmoor
