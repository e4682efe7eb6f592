#include "game/level/LevelAction.h"

#include "game/enemies/EnemySettings.h"

namespace Vexmoor {

void BossSpawnData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "settings", settings);
    engine::Field(visitor, "health", health);
    engine::Field(visitor, "damage", damage);
    engine::Field(visitor, "speed", speed);
    engine::Field(visitor, "scale", scale);
    engine::Field(visitor, "focerSpawnAnimation", focerSpawnAnimation);
    engine::Field(visitor, "spawnAnimationSpeed", spawnAnimationSpeed);
}

void LevelAction::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "type", type);
    engine::Field(visitor, "enabledArrow", enabledArrow);
    engine::Field(visitor, "objectName", objectName);
    engine::Field(visitor, "spawnConfig", spawnConfig);
    engine::Field(visitor, "boss", boss);
}

} // namespace Vexmoor
