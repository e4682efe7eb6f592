#include "game/weapons/WeaponsTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/weapons/WeaponSettings.h"

namespace Vexmoor::Weapons {

void RegisterWeaponsTypes(engine::TypeRegistry& registry)
{
    registry.RegisterAsset<WeaponSettings>("WeaponSettings");
}

} // namespace Vexmoor::Weapons
