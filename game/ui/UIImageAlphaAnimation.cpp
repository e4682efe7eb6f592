/*
 * Switches an image between opaque and fully transparent by rewriting its colour's alpha.
 */
#include "game/ui/UIImageAlphaAnimation.h"

namespace Vexmoor {

void UIImageAlphaAnimation::OnCreate()
{
    Script::OnCreate();
    m_image = GetComponent<engine::Image>();
}

void UIImageAlphaAnimation::SetAlpha(float alpha)
{
    engine::Image* image = m_image.get();
    if (image == nullptr) return;
    // Works on a copy of the colour, so the image keeps its red, green and blue.
    engine::Color color = image->color();
    color.a = alpha;
    image->SetColor(color);
}

void UIImageAlphaAnimation::Play()
{
    SetAlpha(1.0f);
}

void UIImageAlphaAnimation::Stop()
{
    SetAlpha(0.0f);
}

} // namespace Vexmoor
