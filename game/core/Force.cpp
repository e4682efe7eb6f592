/*
 * Applies a Force to a rigid body: an optional stop, then a push chosen by type.
 */
#include "game/core/Force.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/physics/Rigidbody.h"

namespace Vexmoor {

void ForceExtensions::AddForce(engine::Rigidbody& rigidbody, const Force& force)
{
    // Must come before the push, or it would wipe out the velocity an impulse has just added.
    if (force.clear) {
        rigidbody.SetVelocity(engine::Vector3::zero());
        rigidbody.SetAngularVelocity(engine::Vector3::zero());
    }
    const engine::Vector3 push = static_cast<engine::Vector3>(force);
    switch (force.type) {
    case ForceType::Position:
        rigidbody.AddForceAtPosition(push, force.position, force.mode);
        return;
    case ForceType::Default:
        rigidbody.AddForce(push, force.mode);
        return;
    }
    // Reached when type holds neither enumerator; a requested stop has already happened by then.
    throw engine::InvalidOperationException("Invalid force type in " + rigidbody.name());
}

} // namespace Vexmoor
