#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Routine.h"
#include "game/level/ActionType.h"

namespace engine {
class Transform;
}

namespace Vexmoor {

class GameManager;
class LevelSettings;
struct LevelAction;

// Executes the steps of a level script for the level director, one step per call, by kind:
//   - spawner: ConfigSpawner, StartSpawn, StopSpawn, SpawnBoss, StopParachuteItems;
//   - waits: WaitTime (real seconds), Survive (scaled seconds), WaitSpawner, WaitKillEnemies,
//     WaitKillBoss, WaitForTutorialAction, WaitForPractice;
//   - named objects, waiting for their completion signal and counting it: Pick, Open, DestroyDoor,
//     FollowCat, TakeCat, MultiPick; without waiting: AttackObjective, Disable/EnableObjects,
//     Disable/EnableSoldierMove, EnemyHunt; the delivery zone sets the counter itself
//     (CharacterDelivery);
//   - scenes and objectives: WaitLoadScene, NewObjective, CompleteObjective, SetCounter;
//   - the player: ChangeWeapon, BlockWeaponShot, SetControls, Disable/EnableWeapons,
//     SetUnlimitedAmmo, SetWeaponCamera, SetWeaponBullets, SetAttachmentBlackList, RespawnPlayer,
//     CameraLookAt;
//   - the HUD and dialogue: Talk, SetHUDRenderer, SetClock, ShowHudDialogue, FloatinDialogueStart,
//     FloatinDialogueStop, ShowFloatinDialogue;
//   - the game: BeginTutorial, EndTutorial, SetTimeScale, PauseGame, UnPauseGame, EmitAudio.
// A kind outside them logs "Action not defined:<number>" and is skipped (the level's start-up check
// already fails a level whose script holds one). A step whose reference is
// missing (a Talk without a talk, a ChangeWeapon without a weapon, lines, singletons or named
// objects a step cannot do without) ends the level failed through GameManager; an unknown name is
// otherwise ignored, as each kind says.
class LevelActionRunner
{
public:
    explicit LevelActionRunner(GameManager& manager) : m_manager(manager) {}

    // Runs step `index` of the level's script to its end (its waits included).
    engine::Routine Execute(LevelSettings* level, int index);

private:
    engine::Routine WaitSignalAndCount(ActionType type, bool count);
    engine::Routine PlayTalk(const LevelAction& action);
    engine::Routine MultiPick(const LevelAction& action);
    engine::Routine WaitKillBoss(const LevelAction& action);
    engine::Routine ShowHudDialogue(const LevelAction& action);
    void ShowFloatinDialogue(const LevelAction& action);
    // The named object's transform, activated (a content error of the field objectName when unknown).
    engine::Transform* TransformOf(const LevelAction& action);
    void ConfigSpawner(const LevelSettings& level, const LevelAction& action);
    void SpawnBoss(const LevelAction& action);
    void ChangeWeapon(const LevelAction& action);
    void SetWeaponBullets(const LevelAction& action);
    void FloatinDialogueStart(const LevelAction& action);
    void RespawnPlayer(const LevelAction& action);
    void CallEach(const LevelAction& action);

    // Whether the step ran or was a step without its own work.
    bool ExecuteInstant(const LevelSettings& level, const LevelAction& action);

    GameManager& m_manager;
};

} // namespace Vexmoor
