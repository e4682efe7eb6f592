/*
 * Sets up a single-form automatic gun whose shots each cast one ray.
 */
#include "game/weapons/Vector.h"

#include "game/weapons/WeaponRaycastDamage.h"

namespace Vexmoor::Weapons {

void Vector::Initialize()
{
    AutoGunRelodable::Initialize();
    UseSingleRay({RagdollBones::None});
    SetDoubleWeapon(false);
}

} // namespace Vexmoor::Weapons
