#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Force.h"
#include "game/core/MessageTypes.h"

namespace Vexmoor::GamePhysics {

// The payload of GameEvent::ApplyRigidbodyForce: a push for the force manager to apply to a body.
struct ForceMessage final : public IMessageData
{
    engine::Ref<engine::Rigidbody> rigidbody;
    Force force;

    ForceMessage(engine::Rigidbody* body, const Force& push) : rigidbody(body), force(push) {}
};

} // namespace Vexmoor::GamePhysics
