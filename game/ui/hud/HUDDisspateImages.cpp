/*
 * Applies an alpha to a list of images, either at once or through a delayed coroutine that
 * Disspate restarts.
 */
#include "game/ui/hud/HUDDisspateImages.h"

#include "game/ui/hud/HudGraphics.h"

namespace Vexmoor::UI::Hud {

void HUDDisspateImages::SetAlpha(float alpha)
{
    // The qualifier reaches the namespace's function, which this member's name hides.
    Hud::SetAlpha(m_images, alpha);
}

void HUDDisspateImages::Disspate()
{
    // Without this an earlier countdown would dim the images before the new delay is over.
    if (m_routine) StopRoutine(m_routine);
    m_routine = StartRoutine(Dissipation());
}

engine::Routine HUDDisspateImages::Dissipation()
{
    co_await engine::WaitForSeconds(m_delay);
    SetAlpha(m_alpha);
}

void HUDDisspateImages::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_delay", m_delay);
    engine::Field(visitor, "m_alpha", m_alpha);
    engine::Field(visitor, "m_images", m_images);
}

} // namespace Vexmoor::UI::Hud
