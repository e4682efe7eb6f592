#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/core/Script.h"

namespace Vexmoor::UI::Hud {

// The crosshair: a dynamic image (on the same object) that grows with the recoil and turns, and a
// static image that keeps its orientation.
class CrosshairController final : public Script
{
public:
    // Each image shows its sprite at native size, and is enabled exactly when it has one; the
    // dynamic image's size becomes the size that SetScale scales.
    void ChangeCrosshair(engine::Sprite* image, engine::Sprite* staticImage);
    // The dynamic image's size = the recorded size x scale.
    void SetScale(float scale);
    // The crosshair turns to `angle` degrees about the view axis, the static image to -angle.
    void SetRotation(float angle);
    void SetColor(const engine::Color& color);

    engine::Image* image() const { return m_image.get(); }
    engine::Image* staticImage() const { return m_staticImage.get(); }
    const engine::Vector2& size() const { return m_size; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;

private:
    static void ShowSprite(engine::Image* image, engine::Sprite* sprite);

    engine::Ref<engine::Image> m_staticImage;
    engine::Ref<engine::Image> m_image;
    engine::Vector2 m_size;
};

} // namespace Vexmoor::UI::Hud
