/*
 * Drives the scope overlay through optional references: each setter does nothing when its image,
 * canvas or material is absent. OnCreate has to run before SetRadius has an effect, since it makes
 * the material that the radius is written to.
 */
#include "game/ui/hud/HUDScopeController.h"

#include "engine/render/ShaderProperties.h"

namespace Vexmoor::UI::Hud {

// Looked up once during static initialisation, so SetRadius passes a number and not a string on
// each call.
const std::int32_t HUDScopeController::RADIUS_ID = engine::Shader::PropertyToID("_Radius");

void HUDScopeController::OnCreate()
{
    Script::OnCreate();
    if (engine::Image* mask = m_mask.get())
        if (const auto* source = dynamic_cast<const engine::Material*>(mask->material())) {
            // Writing the radius to a private copy leaves the source material, which other images
            // may use, unchanged. m_material owns the copy and the mask gets a plain pointer to
            // it. If the cast yields null, no copy is made and the mask keeps what it had.
            m_material = std::make_unique<engine::Material>(*source);
            mask->SetMaterial(m_material.get());
        }
}

void HUDScopeController::OnActivate()
{
    Script::OnActivate();
    SetRenderers(true);
}

void HUDScopeController::OnDeactivate()
{
    SetRenderers(false);
    Script::OnDeactivate();
}

void HUDScopeController::SetRenderers(bool shown)
{
    if (engine::Canvas* canvas = m_canvas.get()) canvas->SetEnabled(shown);
}

engine::Sprite* HUDScopeController::Icon() const
{
    const engine::Image* icon = m_icon.get();
    return icon != nullptr ? icon->overrideSprite() : nullptr;
}

void HUDScopeController::SetIcon(engine::Sprite* icon)
{
    if (engine::Image* image = m_icon.get()) image->SetOverrideSprite(icon);
}

engine::Sprite* HUDScopeController::Background() const
{
    const engine::Image* background = m_background.get();
    return background != nullptr ? background->overrideSprite() : nullptr;
}

void HUDScopeController::SetBackground(engine::Sprite* background)
{
    if (engine::Image* image = m_background.get()) image->SetOverrideSprite(background);
}

void HUDScopeController::SetRadius(float radius)
{
    // A radius set before the copy exists is lost, not stored and applied later.
    if (engine::Material* material = m_material.get()) material->SetFloat(RADIUS_ID, radius);
}

void HUDScopeController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_icon", m_icon);
    engine::Field(visitor, "m_background", m_background);
    engine::Field(visitor, "m_canvas", m_canvas);
    engine::Field(visitor, "m_mask", m_mask);
}

} // namespace Vexmoor::UI::Hud
