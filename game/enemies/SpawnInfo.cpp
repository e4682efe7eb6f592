/*
 * Carries the spawn parameters and scales an enemy's base health and damage by the row, difficulty
 * and level factors.
 */
#include "game/enemies/SpawnInfo.h"

#include "game/ai/ITarget.h"
#include "game/ai/TargetManager.h"
#include "game/ai/TravelPoint.h"
#include "game/enemies/EnemySettings.h"
#include "game/enemies/EnemySpawner.h"
#include "game/level/LevelSettings.h"
#include "game/player/PlayerHandler.h"
#include "game/world/Parachute.h"

namespace Vexmoor {

SpawnInfo::SpawnInfo() = default;
SpawnInfo::~SpawnInfo() = default;
// Copying is defined here, where the types that the header only forward-declares are complete.
SpawnInfo::SpawnInfo(const SpawnInfo&) = default;
SpawnInfo& SpawnInfo::operator=(const SpawnInfo&) = default;

SpawnInfo::SpawnInfo(EnemySpawner* spawnerValue, Player::PlayerHandler* playerValue, LevelSettings* level,
                     std::vector<engine::Ref<TravelPoint>> travel, TargetManager* targets,
                     const Data::GameDifficultyStats& difficultyValue)
    : spawner(spawnerValue), levelSettings(level), travelPoints(std::move(travel)), targetManager(targets),
      difficulty(difficultyValue), player(playerValue)
{
}

// Only the four multipliers are taken; the row's enemy, count and rate stay behind.
void SpawnInfo::ApplySpawnEnemy(const SpawnEnemy& row)
{
    health = row.health;
    speed = row.speed;
    scale = row.scale;
    damage = row.damage;
}

float SpawnInfo::GetHealth(float base) const
{
    const LevelSettings* level = levelSettings.get();
    const float levelFactor = level != nullptr ? level->healthMultiplier : 1.0f;
    // With a level factor of 1.5, difficulty 2, row 1 and base 100, the result is 300; without
    // level settings it is 200.
    return levelFactor * difficulty.health * health * base;
}

float SpawnInfo::GetDamage(float base) const
{
    return damage * base * difficulty.damage;
}

} // namespace Vexmoor
