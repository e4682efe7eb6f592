#include "game/world/WorldTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/world/ApplyDamageParticleSystem.h"
#include "game/world/BloodSplatter.h"
#include "game/world/ExplosionManager.h"
#include "game/world/ItemThrower.h"
#include "game/world/ParticleManager.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor {

void RegisterWorldTypes(engine::TypeRegistry& registry)
{
    registry.RegisterAsset<ParticleSettings>("ParticleSettings");
    registry.RegisterComponent<ParticleManager>("ParticleManager");
    registry.RegisterComponent<BloodSplatter>("BloodSplatter");
    registry.RegisterComponent<ItemThrower>("ItemThrower");
    registry.RegisterComponent<ExplosionManager>("ExplosionManager");
    registry.RegisterComponent<ApplyDamageParticleSystem>("ApplyDamageParticleSystem");
}

} // namespace Vexmoor
