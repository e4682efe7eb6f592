#include "game/level/LevelSettings.h"

namespace Vexmoor {

void LevelSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "healthMultiplier", healthMultiplier);
    engine::Field(visitor, "actions", actions);
}

} // namespace Vexmoor
