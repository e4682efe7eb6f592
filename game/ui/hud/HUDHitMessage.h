#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/Animation.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/core/Script.h"

namespace Vexmoor::UI::Hud {

// The banner of a critical or brutal hit over the crosshair. Its authored clip (the animation on the
// same object) drives m_dissolverAmmount from 0 up to 1, which the banner writes into its material's
// "_DissolverAmount" every frame; past 0.9 the banner hides. A banner that is still mostly visible
// (the amount below 0.5) ignores a new one. The image draws with a copy of its material, made on
// creation, so that the shared material asset is left as it is.
class HUDHitMessage final : public Script
{
public:
    static const std::int32_t PROPERTY_ID;
    // The amount below which a shown banner ignores a new one, and above which it hides.
    static constexpr float BUSY_AMOUNT = 0.5f;
    static constexpr float HIDE_AMOUNT = 0.9f;

    // Shows the icon at its native size and restarts the clip from amount 0, unless a banner is still
    // mostly visible.
    void Set(engine::Sprite* icon);

    float dissolverAmmount() const { return m_dissolverAmmount; }
    engine::Image* target() const { return m_target.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnFrame() override;

private:
    engine::Ref<engine::Image> m_target;
    float m_dissolverAmmount = 1.0f;
    std::unique_ptr<engine::Material> m_material;
    engine::Ref<engine::Animation> m_animation;
};

} // namespace Vexmoor::UI::Hud
