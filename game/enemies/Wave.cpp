#include "game/enemies/Wave.h"

#include "game/enemies/EnemySettings.h"

namespace Vexmoor {

void SpawnEnemy::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "enemy", enemy);
    engine::Field(visitor, "count", count);
    engine::Field(visitor, "health", health);
    engine::Field(visitor, "speed", speed);
    engine::Field(visitor, "scale", scale);
    engine::Field(visitor, "damage", damage);
    engine::Field(visitor, "rate", rate);
    engine::Field(visitor, "m_isEnabled", m_isEnabled);
}

void Wave::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "count", count);
    engine::Field(visitor, "max", max);
    engine::Field(visitor, "predefined", predefined);
    engine::Field(visitor, "sequential", sequential);
    engine::Field(visitor, "loop", loop);
    engine::Field(visitor, "forceAggresive", forceAggresive);
    engine::Field(visitor, "forcePeaseful", forcePeaseful);
    engine::Field(visitor, "forceSpawnAnimation", forceSpawnAnimation);
    engine::Field(visitor, "attitude", attitude);
    engine::Field(visitor, "patrolType", patrolType);
    engine::Field(visitor, "spawnDelay", spawnDelay);
    engine::Field(visitor, "patrolRefreshTime", patrolRefreshTime);
    engine::Field(visitor, "spawnAnimationSpeed", spawnAnimationSpeed);
    engine::Field(visitor, "spawnEnemies", spawnEnemies);
    engine::Field(visitor, "parachute", parachute);
}

} // namespace Vexmoor
