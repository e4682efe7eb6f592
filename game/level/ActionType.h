/*
 * Names the step kinds that a LevelAction carries and that triggers test to decide whether a step
 * concerns them. The value also travels back: a trigger stores the kind it received and hands it
 * to GameManager::CompletedAction. Changing a number would turn steps in existing scripts into
 * other kinds, so a new kind needs an unused number.
 */
#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

// The kind of one step of a level script. The numbers are stored in the authored scripts.
enum class ActionType : std::int32_t
{
    // Also the value a BaseActionTrigger holds before its first step.
    ConfigSpawner = 0,
    StartSpawn = 1,
    StopSpawn = 2,
    WaitTime = 3,
    WaitSpawner = 4,
    WaitLoadScene = 5,
    NewObjective = 6,
    Pick = 7,
    Open = 8,
    WaitKillEnemies = 9,
    AttackObjective = 10,
    Survive = 11,
    DestroyDoor = 12,
    Talk = 13,
    FollowCat = 14,
    TakeCat = 15,
    DisableObjects = 16,
    EnableObjects = 17,
    DisableSoldierMove = 18,
    EnableSoldierMove = 19,
    ChangeWeapon = 20,
    BlockWeaponShot = 21,
    SpawnBoss = 22,
    StopParachuteItems = 23,
    WaitKillBoss = 24,
    BeginTutorial = 25,
    EndTutorial = 26,
    SetControls = 27,
    SetTimeScale = 28,
    DisableWeapons = 29,
    EnableWeapons = 30,
    SetUnlimitedAmmo = 31,
    SetHUDRenderer = 32,
    WaitForTutorialAction = 33,
    SetWeaponCamera = 34,
    SetWeaponBullets = 35,
    SetAttachmentBlackList = 36,
    WaitForPractice = 37,
    MultiPick = 38,
    SetCounter = 39,
    CharacterDelivery = 40,
    SetClock = 41,
    // Does not arm a BaseActionTrigger; ActionEnemyTrigger takes its limit from this step.
    EnemyHunt = 42,
    CompleteObjective = 43,
    RespawnPlayer = 44,
    FloatinDialogueStart = 45,
    FloatinDialogueStop = 46,
    PauseGame = 47,
    UnPauseGame = 48,
    ShowFloatinDialogue = 49,
    ShowHudDialogue = 50,
    CameraLookAt = 51,
    EmitAudio = 52,
};

} // namespace Vexmoor
