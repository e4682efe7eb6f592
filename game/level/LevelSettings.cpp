#include "game/level/LevelSettings.h"

#include "engine/core/FieldVisitor.h"
#include "game/level/Scoreboard.h"
#include "game/weapons/WeaponSettings.h"

namespace Vexmoor {

void LevelSettingsDrops::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "probavility", probavility);
}

void LevelSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "healthMultiplier", healthMultiplier);
    engine::Field(visitor, "actions", actions);
    engine::Field(visitor, "weapons", weapons);
    engine::Field(visitor, "unlimitedAmmo", unlimitedAmmo);
    engine::Field(visitor, "scoreboard", scoreboard);
    engine::Field(visitor, "drops", drops);
    engine::Field(visitor, "disableControlls", disableControlls);
}

} // namespace Vexmoor
