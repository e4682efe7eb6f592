#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/data/GameDifficultyStats.h"
#include "game/enemies/Wave.h"

namespace Vexmoor::Player {
class PlayerHandler;
}

namespace Vexmoor {

class EnemySettings;
class EnemySpawner;
class ITarget;
class LevelSettings;
class Parachute;
class Script;
class TargetManager;
class TravelPoint;
struct SpawnEnemy;

// The patrol of a spawn: how often it re-plans, and its kind.
struct SpawnPatrol
{
    float refreshTime = 0.0f;
    ZombiePatrolType type = ZombiePatrolType::Default;
};

// Everything an enemy is spawned with, passed by value. The spawner keeps a base record (its own
// references, the wave's flags, the last spawn's place) and hands a copy to each spawn.
struct SpawnInfo
{
    static constexpr std::int32_t FORCE_AGGRESIVE = 1;
    static constexpr std::int32_t FORCE_PEASEFUL = 2;
    static constexpr std::int32_t FORCE_SPAWN_COLOR_ANIMATION = 4;

    engine::Ref<EnemySpawner> spawner;
    engine::Ref<LevelSettings> levelSettings;
    // Every travel point found in the loaded scenes when the level loaded.
    std::vector<engine::Ref<TravelPoint>> travelPoints;
    engine::Ref<TargetManager> targetManager;
    Data::GameDifficultyStats difficulty;
    engine::Ref<EnemySettings> enemySettings;
    engine::Ref<Player::PlayerHandler> player;
    float scale = 1.0f;
    float health = 1.0f;
    float speed = 1.0f;
    float damage = 1.0f;
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::identity();
    // Instance id of the spawn point; -1 when none.
    std::int32_t spawnPointID = -1;
    float spawnAnimationSpeed = 0.0f;
    // None from the spawner.
    engine::Ref<Script> destination;
    std::int32_t flags = 0;
    ZombieAttitude attitude = ZombieAttitude::Normal;
    SpawnPatrol patrol;
    // The parachute the enemy lands with, or none.
    engine::Ref<Parachute> parachute;
    // The target the enemy must attack first, or none.
    engine::Ref<ITarget> forceTarget;

    SpawnInfo();
    SpawnInfo(EnemySpawner* spawnerValue, Player::PlayerHandler* playerValue, LevelSettings* level,
              std::vector<engine::Ref<TravelPoint>> travel, TargetManager* targets,
              const Data::GameDifficultyStats& difficultyValue);
    ~SpawnInfo();
    SpawnInfo(const SpawnInfo&);
    SpawnInfo& operator=(const SpawnInfo&);

    // Copies the row's health, speed, scale and damage multipliers.
    void ApplySpawnEnemy(const SpawnEnemy& row);

    bool IsAggresive() const { return (flags & FORCE_AGGRESIVE) != 0; }
    bool IsPeaseful() const { return (flags & FORCE_PEASEFUL) != 0; }
    bool IsSpawnColorAnimation() const { return (flags & FORCE_SPAWN_COLOR_ANIMATION) != 0; }

    // The level's health multiplier × the difficulty's × the row's × base (the level's factor is 1
    // without level settings).
    float GetHealth(float base) const;
    // The row's damage multiplier × base × the difficulty's (no level factor).
    float GetDamage(float base) const;
};

} // namespace Vexmoor
