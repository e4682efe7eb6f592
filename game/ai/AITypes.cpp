/*
 * Ties the component classes of this directory to the names they are created by. RegisterAITypes
 * does all the work in one pass over the given registry and keeps no state of its own. The entries
 * don't refer to one another, so their order carries no meaning.
 */
#include "game/ai/AITypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/ai/ActionTarget.h"
#include "game/ai/AvoidanceManager.h"
#include "game/ai/CharacterAvoidanceController.h"
#include "game/ai/EnemyNavigationController.h"
#include "game/ai/EngineCharacterController.h"
#include "game/ai/NavigationController.h"
#include "game/ai/PatrollPath.h"
#include "game/ai/PhysicsCharacterController.h"
#include "game/ai/TargetManager.h"
#include "game/ai/TravelPoint.h"

namespace Vexmoor {

void RegisterAITypes(engine::TypeRegistry& registry)
{
    registry.RegisterComponent<ActionTarget>("ActionTarget");
    registry.RegisterComponent<AvoidanceManager>("AvoidanceManager");
    registry.RegisterComponent<GameCharacterAvoidanceController>("GameCharacterAvoidanceController");
    // The name leaves out the AI::Navigation namespace, so it must stay unique among all types in
    // the registry, not just within its namespace.
    registry.RegisterComponent<AI::Navigation::NavigationController>("NavigationController");
    registry.RegisterComponent<AI::Navigation::EnemyNavigationController>("EnemyNavigationController");
    registry.RegisterComponent<EngineCharacterController>("EngineCharacterController");
    registry.RegisterComponent<PhysicsCharacterController>("PhysicsCharacterController");
    registry.RegisterComponent<PatrollPath>("PatrollPath");
    registry.RegisterComponent<TargetManager>("TargetManager");
    registry.RegisterComponent<TravelPoint>("TravelPoint");
}

} // namespace Vexmoor
