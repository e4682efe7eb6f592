/*
 * Sets the gun up with one ray and the single form, after the base's own setup.
 */
#include "game/weapons/M60.h"

#include "game/weapons/WeaponRaycastDamage.h"

namespace Vexmoor::Weapons {

void M60::Initialize()
{
    AutoGunRelodable::Initialize();
    UseSingleRay({RagdollBones::None});
    SetDoubleWeapon(false);
}

} // namespace Vexmoor::Weapons
