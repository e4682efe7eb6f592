#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/core/Script.h"

namespace Vexmoor::UI::Hud {

// The scope overlay: the scope's icon and background over the view, and a mask whose material (a copy
// of the mask's own, made on creation) takes the radius of the clear circle in "_Radius". Enabling the
// controller shows its canvas, disabling it hides it.
class HUDScopeController final : public Script
{
public:
    static const std::int32_t RADIUS_ID;

    engine::Sprite* Icon() const;
    void SetIcon(engine::Sprite* icon);
    engine::Sprite* Background() const;
    void SetBackground(engine::Sprite* background);
    // Writes "_Radius" of the mask's material (nothing without one).
    void SetRadius(float radius);
    // Shows or hides the canvas.
    void SetRenderers(bool shown);

    engine::Material* material() const { return m_material.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    engine::Ref<engine::Image> m_icon;
    engine::Ref<engine::Image> m_background;
    engine::Ref<engine::Canvas> m_canvas;
    engine::Ref<engine::Image> m_mask;
    std::unique_ptr<engine::Material> m_material;
};

} // namespace Vexmoor::UI::Hud
