/*
 * Enters six component classes in the type registry under string names. Each string is written out
 * separately from its class, so renaming a class does not change its registered name, and changing
 * a string affects whatever looks the type up by it.
 */
#include "game/core/PhysicsHelperTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/core/DebugDrawBounds.h"
#include "game/core/FollowTarget.h"
#include "game/core/NavigationAgentDebuger.h"
#include "game/core/PhysicsManager.h"
#include "game/core/RandomController.h"
#include "game/core/RigidbodyController.h"

namespace Vexmoor {

void RegisterPhysicsHelperTypes(engine::TypeRegistry& registry)
{
    registry.RegisterComponent<PhysicsManager>("PhysicsManager");
    registry.RegisterComponent<RigidbodyController>("RigidbodyController");
    registry.RegisterComponent<RandomController>("RandomController");
    registry.RegisterComponent<FollowTarget>("FollowTarget");
    registry.RegisterComponent<DebugDrawBounds>("DebugDrawBounds");
    registry.RegisterComponent<NavigationAgentDebuger>("NavigationAgentDebuger");
}

} // namespace Vexmoor
