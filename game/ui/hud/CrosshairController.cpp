/*
 * Drives a two-part crosshair whose sprites, recoil size, rotation and colour are set from
 * outside. The size recorded at creation or at the last sprite change is the base that later
 * scaling starts from. Scale and colour reach the dynamic image only, while rotation touches both
 * parts.
 */
#include "game/ui/hud/CrosshairController.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/RectTransform.h"

namespace Vexmoor::UI::Hud {

namespace {
engine::RectTransform* RectOf(engine::Image* image)
{
    return image != nullptr ? dynamic_cast<engine::RectTransform*>(image->transform()) : nullptr;
}
} // namespace

void CrosshairController::OnCreate()
{
    Script::OnCreate();
    m_image = GetComponent<engine::Image>();
    if (const engine::RectTransform* rect = RectOf(m_image.get())) m_size = rect->sizeDelta();
}

void CrosshairController::ShowSprite(engine::Image* image, engine::Sprite* sprite)
{
    if (image == nullptr) return;
    image->SetEnabled(sprite != nullptr);
    image->SetSprite(sprite);
    image->SetNativeSize();
}

void CrosshairController::ChangeCrosshair(engine::Sprite* image, engine::Sprite* staticImage)
{
    ShowSprite(m_image.get(), image);
    ShowSprite(m_staticImage.get(), staticImage);
    // Recorded after the native size is applied; otherwise SetScale would go on using the previous
    // sprite's size.
    if (const engine::RectTransform* rect = RectOf(m_image.get())) m_size = rect->sizeDelta();
}

void CrosshairController::SetScale(float scale)
{
    // Scales the recorded size, not the current one, so calls don't compound: a width of 64
    // becomes 96 at 1.5 and returns to 64 at 1.
    if (engine::RectTransform* rect = RectOf(m_image.get())) rect->SetSizeDelta(m_size * scale);
}

void CrosshairController::SetRotation(float angle)
{
    transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, angle));
    if (engine::Image* fixed = m_staticImage.get())
        fixed->transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, -angle));
}

void CrosshairController::SetColor(const engine::Color& color)
{
    if (engine::Image* image = m_image.get()) image->SetColor(color);
}

void CrosshairController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_staticImage", m_staticImage);
}

} // namespace Vexmoor::UI::Hud
