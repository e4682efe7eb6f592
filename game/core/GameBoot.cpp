/*
 * Fills a type registry and prepares a runtime, as two separate steps. Registration hands one
 * registry to the engine's modules first and then to the game's. Booting takes its systems from
 * the runtime passed in, but its physics values from the project's current settings.
 */
#include "game/core/GameBoot.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/content/ContentSystem.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/TypeRegistry.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSetup.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UITypes.h"
#include "game/ai/AITypes.h"
#include "game/core/AudioTypes.h"
#include "game/core/CoreTypes.h"
#include "game/core/PhysicsHelperTypes.h"
#include "game/data/DataTypes.h"
#include "game/enemies/EnemyTypes.h"
#include "game/level/LevelTypes.h"
#include "game/npc/NpcTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/services/ServicesTypes.h"
#include "game/ui/hud/HudTypes.h"
#include "game/ui/menus/MenuTypes.h"
#include "game/ui/results/ResultTypes.h"
#include "game/ui/store/StoreTypes.h"
#include "game/ui/widgets/WidgetTypes.h"
#include "game/weapons/WeaponsTypes.h"
#include "game/world/WorldTypes.h"

namespace Vexmoor {

// A module's types reach the registry through its own register function, so a new module needs its
// call added to this list.
void RegisterGameTypes(engine::TypeRegistry& registry)
{
    engine::RegisterContentTypes(registry);
    engine::RegisterPhysicsTypes(registry);
    engine::RegisterRenderTypes(registry);
    engine::RegisterAnimationTypes(registry);
    engine::RegisterUITypes(registry);
    engine::RegisterNavigationTypes(registry);
    RegisterCoreTypes(registry);
    RegisterAudioTypes(registry);
    RegisterPhysicsHelperTypes(registry);
    Weapons::RegisterWeaponsTypes(registry);
    Data::RegisterDataTypes(registry);
    Services::RegisterServicesTypes(registry);
    RegisterAITypes(registry);
    RegisterEnemyTypes(registry);
    RegisterNpcTypes(registry);
    RegisterLevelTypes(registry);
    RegisterPlayerTypes(registry);
    RegisterWorldTypes(registry);
    RegisterMenuTypes(registry);
    RegisterHudTypes(registry);
    RegisterWidgetTypes(registry);
    RegisterStoreTypes(registry);
    RegisterResultTypes(registry);
}

void BootGame(engine::Runtime& runtime)
{
    BootCore(runtime);
    // The settings are read from ProjectSettings::Current() at this moment, so the project must be
    // loaded by now; this call does not pick up later changes.
    engine::ApplyPhysicsSettings(runtime.Get<engine::PhysicsWorld>(),
                                 engine::ProjectSettings::Current().physics);
    engine::InstallParticleCollisions(runtime);
    // The returned system is not used here; the line matters only for the look-up itself, made
    // during boot.
    runtime.Get<engine::NavigationSystem>();
}

} // namespace Vexmoor
