/*
 * Exposes the fields of a spoken line and of a list of lines to the engine's field visitor, base
 * class fields first.
 */
#include "game/ui/hud/Dialogue.h"

#include "game/core/LanguageKey.h"

namespace Vexmoor {

void Dialogue::VisitFields(engine::FieldVisitor& visitor)
{
    engine::ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "icon", icon);
    engine::Field(visitor, "talkIcon", talkIcon);
    engine::Field(visitor, "text", text);
    engine::Field(visitor, "isRightDirection", isRightDirection);
    engine::Field(visitor, "speed", speed);
    engine::Field(visitor, "delay", delay);
    // The two links are visited independently; a line's next and that line's prev agree only if
    // the content sets both.
    engine::Field(visitor, "prev", prev);
    engine::Field(visitor, "next", next);
}

void DialogueDatabase::VisitFields(engine::FieldVisitor& visitor)
{
    engine::ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "dialogues", dialogues);
}

} // namespace Vexmoor
