/*
 * Looks for a grenade from the entering collider's object downwards and explodes it in the same
 * call, without a timer.
 */
#include "game/level/PipeChildTrigger.h"

#include "engine/physics/Collider.h"
#include "game/weapons/SingleFragmentationGrenade.h"

namespace Vexmoor {

void PipeChildTrigger::OnZoneEnter(engine::Collider& other)
{
    auto* grenade = other.gameObject()->GetComponentInChildren<Weapons::SingleFragmentationGrenade>();
    if (grenade != nullptr) grenade->Explode();
}

} // namespace Vexmoor
