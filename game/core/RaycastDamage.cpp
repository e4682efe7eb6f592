/*
 * Builds the force of a ray hit from its surface normal and hands back the dealer.
 */
#include "game/core/RaycastDamage.h"

#include "game/core/Script.h"

namespace Vexmoor {

RaycastDamage::RaycastDamage(float damageAmount, float forceAmount, const engine::RaycastHit& rayHit,
                             Script* dealer)
    : damage(damageAmount), force(forceAmount), hit(rayHit), aggressor(dealer)
{
}

Force RaycastDamage::GetForce(const IMortal&) const
{
    // A wall normal of (1, 0, 0) gives the direction (-1, 0.3, 0).
    return Force(force, engine::Vector3(0.0f, 0.3f, 0.0f) - hit.normal, engine::ForceMode::Impulse, false);
}

Script* RaycastDamage::GetAggressor() const
{
    return aggressor.get();
}

} // namespace Vexmoor
