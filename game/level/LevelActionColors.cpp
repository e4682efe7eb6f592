/*
 * Looks up the display colour of a step kind by scanning a list that the field visitor fills.
 */
#include "game/level/LevelActionColors.h"

namespace Vexmoor {

void LevelActionColors::ColorData::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "type", type);
    engine::Field(visitor, "color", color);
}

bool LevelActionColors::GetColor(ActionType type, engine::Color& color) const
{
    for (const ColorData& entry : actionColors) {
        if (entry.type == type) {
            color = entry.color;
            return true;
        }
    }
    // A miss also overwrites the caller's colour, so a caller that ignores the result still gets a
    // defined one.
    color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    return false;
}

void LevelActionColors::VisitFields(engine::FieldVisitor& visitor)
{
    engine::ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "actionColors", actionColors);
}

} // namespace Vexmoor
