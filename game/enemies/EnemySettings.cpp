/*
 * Presents the fields shared by enemy kinds to a field visitor, after those of the base class.
 */
#include "game/enemies/EnemySettings.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

EnemySettings::EnemySettings() = default;
EnemySettings::~EnemySettings() = default;

void EnemySettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::ScriptableAsset::VisitFields(visitor);
    // The quoted names are independent of the members, so renaming a member alone leaves them
    // unchanged.
    engine::Field(visitor, "id", id);
    engine::Field(visitor, "prefab", prefab);
    engine::Field(visitor, "pointsRange", pointsRange);
    engine::Field(visitor, "radarIcon", radarIcon);
}

} // namespace Vexmoor
