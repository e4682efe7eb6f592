#include "game/enemies/Wave.h"

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "game/enemies/EnemySettings.h"

namespace Vexmoor {

namespace {
// A count below 0 means nothing to a wave (a count of 0 does: a row that spawns none, a wave that is
// complete at once): loading one is a content error naming the field.
void CheckCount(engine::FieldVisitor& visitor, std::string_view field, int value)
{
    if (visitor.IsLoading() && value < 0)
        visitor.Invalid(field, "must be 0 or more, got " + std::to_string(value));
}
} // namespace

void SpawnEnemy::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "enemy", enemy);
    engine::Field(visitor, "count", count);
    CheckCount(visitor, "count", count);
    engine::Field(visitor, "health", health);
    // The row's enemies would spawn dead.
    if (visitor.IsLoading() && !(health > 0.0f))
        visitor.Invalid("health", fmt::format("must be above 0, got {}", health));
    engine::Field(visitor, "speed", speed);
    engine::Field(visitor, "scale", scale);
    engine::Field(visitor, "damage", damage);
    engine::Field(visitor, "rate", rate);
    engine::Field(visitor, "m_isEnabled", m_isEnabled);
}

void Wave::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "count", count);
    CheckCount(visitor, "count", count);
    engine::Field(visitor, "max", max);
    CheckCount(visitor, "max", max);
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
