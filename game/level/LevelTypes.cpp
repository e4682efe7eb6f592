/*
 * Ties the level types to the names under which the engine's type registry knows them. One
 * function fills the registry the caller passes in: first the assets, which are data such as
 * levels, scenes and scoreboards, then the components. It keeps no state of its own.
 */
#include "game/level/LevelTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/level/ActionAttackObjective.h"
#include "game/level/ActionCharacterTrigger.h"
#include "game/level/ActionEnemyTrigger.h"
#include "game/level/ActionObject.h"
#include "game/level/ActionTrigger.h"
#include "game/level/ActionTriggerRandomizer.h"
#include "game/level/DestructibleDoor.h"
#include "game/level/FinishSequencerTrigger.h"
#include "game/level/FixedTarget.h"
#include "game/level/GameManager.h"
#include "game/level/InnerFixedTarget.h"
#include "game/level/InnerMovableTarget.h"
#include "game/level/LevelActionColors.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelSettings.h"
#include "game/level/MasterSequenceManager.h"
#include "game/level/MovableTarget.h"
#include "game/level/Pipe.h"
#include "game/level/PipeChildTrigger.h"
#include "game/level/PipeManager.h"
#include "game/level/PlayerDoor.h"
#include "game/level/PlayerSpawnPoint.h"
#include "game/level/SceneSettings.h"
#include "game/level/Scoreboard.h"
#include "game/level/SequencerTrigger.h"
#include "game/level/StartGameSettings.h"
#include "game/level/TargetSequenceManager.h"
#include "game/level/TimeManager.h"
#include "game/level/TriggerSpawnController.h"
#include "game/level/ZombieBoard.h"
#include "game/level/ZombieDoor.h"
#include "game/ui/menus/Talk.h"

namespace Vexmoor {

// Each name is a string literal separate from the C++ type, so renaming a class does not change
// its registered name, and changing the literal breaks the match with data that uses the old one.
// A new type needs its header included above and a line here.
void RegisterLevelTypes(engine::TypeRegistry& registry)
{
    // A level refers to other assets. SceneSettings, Scoreboard and Talk are registered below,
    // while the drop, parachute, weapon and language key types it also refers to are not
    // registered by this function.
    registry.RegisterAsset<LevelSettings>("LevelSettings");
    registry.RegisterAsset<SceneSettings>("SceneSettings");
    registry.RegisterAsset<Scoreboard>("Scoreboard");
    // The database is an asset too, and its elements are references to LevelSettings assets.
    registry.RegisterAsset<LevelDatabase>("LevelDatabase");
    registry.RegisterAsset<StartGameSettings>("StartGameSettings");
    registry.RegisterAsset<LevelActionColors>("LevelActionColors");
    // The conversation a Talk step plays (its lines come with the HUD's talks).
    registry.RegisterAsset<Talk>("Talk");
    // The types from here on are components and go through RegisterComponent; a type derived from
    // ScriptableAsset, like LevelSettings, belongs in the group above.
    registry.RegisterComponent<GameManager>("GameManager");
    registry.RegisterComponent<TimeManager>("TimeManager");
    registry.RegisterComponent<ActionTrigger>("ActionTrigger");
    registry.RegisterComponent<ActionTriggerRandomizer>("ActionTriggerRandomizer");
    registry.RegisterComponent<ActionObject>("ActionObject");
    registry.RegisterComponent<TriggerSpawnController>("TriggerSpawnController");
    registry.RegisterComponent<ActionAttackObjective>("ActionAttackObjective");
    registry.RegisterComponent<DestructibleDoor>("DestructibleDoor");
    registry.RegisterComponent<PlayerDoor>("PlayerDoor");
    registry.RegisterComponent<PlayerSpawnPoint>("PlayerSpawnPoint");
    registry.RegisterComponent<ActionCharacterTrigger>("ActionCharacterTrigger");
    registry.RegisterComponent<ActionEnemyTrigger>("ActionEnemyTrigger");
    registry.RegisterComponent<ZombieDoor>("ZombieDoor");
    registry.RegisterComponent<FixedTarget>("FixedTarget");
    registry.RegisterComponent<MovableTarget>("MovableTarget");
    // The Inner targets have entries of their own beside FixedTarget and MovableTarget, since a
    // name stands for exactly one type.
    registry.RegisterComponent<InnerFixedTarget>("InnerFixedTarget");
    registry.RegisterComponent<InnerMovableTarget>("InnerMovableTarget");
    registry.RegisterComponent<TargetSequenceManager>("TargetSequenceManager");
    registry.RegisterComponent<SequencerTrigger>("SequencerTrigger");
    registry.RegisterComponent<FinishSequencerTrigger>("FinishSequencerTrigger");
    registry.RegisterComponent<MasterSequenceManager>("MasterSequenceManager");
    registry.RegisterComponent<Pipe>("Pipe");
    registry.RegisterComponent<PipeManager>("PipeManager");
    registry.RegisterComponent<PipeChildTrigger>("PipeChildTrigger");
    registry.RegisterComponent<ZombieBoard>("ZombieBoard");
}

} // namespace Vexmoor
