/*
 * Builds the same zero-vector impulse force whichever target is passed.
 */
#include "game/core/BuffDamage.h"

namespace Vexmoor {

Force BuffDamage::GetForce(const IMortal&) const
{
    return Force(0.0f, engine::Vector3::zero(), engine::ForceMode::Impulse, false);
}

} // namespace Vexmoor
