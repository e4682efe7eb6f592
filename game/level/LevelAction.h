#pragma once

#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/enemies/Wave.h"
#include "game/level/ActionType.h"

namespace Vexmoor {

class EnemySettings;

// The boss of a SpawnBoss step: its kind and the multipliers handed to the enemy spawner.
struct BossSpawnData
{
    engine::Ref<EnemySettings> settings;
    float health = 0.0f;
    float damage = 0.0f;
    float speed = 0.0f;
    float scale = 0.0f;
    bool focerSpawnAnimation = false;
    float spawnAnimationSpeed = 0.0f;

    void VisitFields(engine::FieldVisitor& visitor);
};

// One step of a level script. One record carries the parameters of every kind; each kind reads its
// own. Only the fields that the enemy code reads are declared here.
struct LevelAction
{
    ActionType type = ActionType::ConfigSpawner;
    // The receiving object points the player's guide arrow at itself.
    bool enabledArrow = false;
    // The named object a step is addressed to.
    std::string objectName;
    // The wave of a ConfigSpawner step.
    Wave spawnConfig;
    // The boss of a SpawnBoss step.
    BossSpawnData boss;

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor
