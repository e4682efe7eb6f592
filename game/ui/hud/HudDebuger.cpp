/*
 * Registers the label's field and deactivates the object it sits on, once the base class has been
 * created.
 */
#include "game/ui/hud/HudDebuger.h"

#include "engine/scene/GameObject.h"

namespace Vexmoor::UI::Hud {

void HudDebuger::OnCreate()
{
    Script::OnCreate();
    gameObject()->SetActive(false);
}

void HudDebuger::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_fpsText", m_fpsText);
}

} // namespace Vexmoor::UI::Hud
